// No variant has any text: one error, at the enum's own text, which is not
// read without the prefix flag (without a text, over the whole item).
/// The enum's own text does not count.
#[derive(tellwise::Display)]
pub enum Silent {
    A,
    B(u8),
}
