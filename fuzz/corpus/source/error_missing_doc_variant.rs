#[derive(Display)]
enum Partial {
    /// first
    First,
    #[allow(dead_code)]
    Second(u8) = 2,
    /// third
    Third,
    Fourth,
}
