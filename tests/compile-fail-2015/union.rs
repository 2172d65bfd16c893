// Edition 2015: the error's path resolves at the derive, not in the user's
// crate root.
#[derive(tellwise::Display)]
pub union Bits {
    whole: u32,
    raw: f32,
}

fn main() {}
