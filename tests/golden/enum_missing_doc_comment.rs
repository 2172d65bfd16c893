// Some variants have text: each one without is reported, from its first
// attribute to its last token.
#[derive(tellwise::Display)]
enum Partial {
    /// first
    First,
    #[allow(dead_code)]
    Second = 2,
    /// third
    Third,
    Fourth,
}
