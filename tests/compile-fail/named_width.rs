// A count that names no field, in an attribute: the text is left as written
// to the compiler, which points at the name. (In a doc comment it is the
// derive's error at the line: grammar_mistakes.rs.)
#[derive(tellwise::Display)]
#[tellwise("padded {x:>width$}")]
pub struct NamedWidthInAttribute {
    x: u8,
}

fn main() {}
