/// doc text is ignored
///
/// even with a break
#[derive(Display)]
#[tellwise("  padded {x} ** stars  ")]
#[tellwise("second one is never parsed")]
#[doc(hidden)]
struct Attr {
    x: u8,
}

#[derive(Display)]
#[tellwise[r#"raw "quoted" {0}"#]]
struct Raw(u8);

#[derive(Display)]
#[tellwise{"braced {r#type}"}]
struct Braced {
    r#type: u8,
}
