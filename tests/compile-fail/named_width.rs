// A count named in a format spec is left to the compiler, which reports it
// at the line of the text, or at the whole attribute text.
/// padded {x:>width$}
#[derive(tellwise::Display)]
pub struct NamedWidth {
    x: u8,
}

#[derive(tellwise::Display)]
#[tellwise("padded {x:>width$}")]
pub struct NamedWidthInAttribute {
    x: u8,
}

fn main() {}
