/// the enum itself has text
#[derive(Display)]
pub enum NoVariantText {
    A,
    B(u8),
    C { x: u8 } = 3,
}
