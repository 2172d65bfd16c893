/// {a}
#[derive(Display)]
#[tellwise(r##"raw ## "# {a}"##)]
struct Literals {
    a: [u8; 0x1F_u32 as usize + 0o17 + 0b1010 + 1_000usize],
    b: [u8; 'c' as usize + b'x' as usize + '\u{1F600}' as usize + '\'' as usize],
    c: [u8; 1e10 as usize + 2.5f32 as usize],
    d: [u8; { let _ = b"bytes"; let _ = br#"raw bytes"#; let _ = c"c"; let _ = cr"c raw"; 0 }],
    e: &'static str,
}
