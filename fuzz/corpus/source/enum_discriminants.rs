#[derive(Display)]
#[repr(u8)]
enum Code {
    /// first
    A = 1,
    /// second {{literally}}
    B = (1 + 2) * 3,
    /// third
    C = { const X: u8 = 7; X },
    #[tellwise("fourth {0}")]
    D(u8) = 9,
    /// empty fields
    E() = 10,
    /// empty braces
    F {} = 11,
}
