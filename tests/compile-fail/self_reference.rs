// Printing the value itself through `Display` would call this very
// implementation without end, in whatever form the text asks for it.
#[derive(tellwise::Display)]
pub enum Wrapped {
    /// inner {0}
    Inner(u8),
    /// me: {self}
    Me,
    /// also me: {self:}
    AlsoMe,
    /// padded me: {self:>8}
    PaddedMe,
    /// debug is fine: {self:?}
    Debugged,
}

fn main() {}
