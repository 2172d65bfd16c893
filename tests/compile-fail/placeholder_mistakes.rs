// Mistakes inside a placeholder: an unknown format trait is reported at its
// line; the compiler's own errors point at the line, or inside an attribute
// text when it was left as written, never at another character.
/// value {x:Q}
#[derive(tellwise::Display)]
pub struct UnknownTrait {
    x: u8,
}

#[derive(tellwise::Display)]
#[tellwise("value {x:Q}")]
pub struct UnknownTraitInAttribute {
    x: u8,
}

#[derive(tellwise::Display)]
#[tellwise("padded {x:>1$}")]
pub struct PositionalWidth {
    x: u8,
}

/// hello {name
#[derive(tellwise::Display)]
pub struct Unclosed {
    name: String,
}

#[derive(tellwise::Display)]
#[tellwise("hello {name")]
pub struct UnclosedInAttribute {
    name: String,
}

/// hello {name and more
#[derive(tellwise::Display)]
pub struct NoClosingBrace {
    name: String,
}

#[derive(tellwise::Display)]
#[tellwise("hello name}")]
pub struct LoneClosingBrace {
    name: String,
}

/// padded {x:>1$}
#[derive(tellwise::Display)]
pub struct PositionalWidthInDoc {
    x: u8,
}

#[derive(tellwise::Display)]
#[tellwise("hello {name and more")]
pub struct NoClosingBraceInAttribute {
    name: String,
}

/// hello name}
#[derive(tellwise::Display)]
pub struct LoneClosingBraceInDoc {
    name: String,
}

/// hello {self.name}
#[derive(tellwise::Display)]
pub struct FieldAccess {
    name: String,
}

fn main() {}
