// No variant has any text: one error over the whole item, from its first
// attribute to the brace group of its variants.
/// The enum's own text does not count.
#[derive(tellwise::Display)]
pub enum Silent {
    A,
    B(u8),
}
