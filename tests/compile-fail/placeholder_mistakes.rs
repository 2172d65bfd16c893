// Mistakes inside a placeholder: in a doc comment each is the derive's
// error at its line; an attribute's text with a mistake that the compiler
// points at inside the literal is left to it, as written, for its exact
// caret.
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

#[derive(tellwise::Display)]
#[tellwise("{name} and {}")]
pub struct NoArgumentInAttribute {
    name: String,
}

#[derive(tellwise::Display)]
#[tellwise("{ratio:.2f}")]
pub struct UnknownTraitKeepsTheFormatSpec {
    ratio: f64,
}

// The compiler would offer to rewrite these texts: `{0}` for the field
// access, which names no field here, and `#?`.
#[derive(tellwise::Display)]
#[tellwise("hello {self.name}")]
pub struct FieldAccessInAttribute {
    name: String,
}

#[derive(tellwise::Display)]
#[tellwise("{x:?#}")]
pub struct AlternateAfterTraitInAttribute {
    x: u8,
}

fn main() {}
