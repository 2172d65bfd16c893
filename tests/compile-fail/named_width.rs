// A count named in a format spec is left to the compiler, which reports it
// at the line of the text.
/// padded {x:>width$}
#[derive(tellwise::Display)]
pub struct NamedWidth {
    x: u8,
}

fn main() {}
