// Mistakes of the format grammar in doc comments: each is its own error at
// the line that holds it, every one of the item, across its variants.
/// {} and {:?}
#[derive(tellwise::Display)]
pub struct NoArgument {
    name: String,
    id: u8,
}

/// { name } and {items[0]},
/// {ratio:.2f} and {ratio:.*}
#[derive(tellwise::Display)]
pub struct Several {
    name: String,
    items: Vec<u8>,
    ratio: f64,
}

#[derive(tellwise::Display)]
pub enum Every {
    /// a {nmae}
    A { name: String },
    /// b {x:>w$} {x:##}
    B { x: u8, w: u32 },
    /// c } and {
    C,
}

/**
 * A block comment,
 * whose third line has {x:?#}
 */
#[derive(tellwise::Display)]
pub struct Block {
    x: u8,
}

/// {x:>1$} and {x:>width$}
#[derive(tellwise::Display)]
pub struct Counts {
    x: u8,
}

fn main() {}
