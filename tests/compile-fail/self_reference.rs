// Printing the value itself through `Display` would call this very
// implementation without end.
#[derive(tellwise::Display)]
pub enum Wrapped {
    /// inner {0}
    Inner(u8),
    /// me: {self}
    Me,
}

fn main() {}
