// Positions past the last field, positions on named fields and names on
// unnamed ones: each says which form to write.
/// a {0} b {1} c {2}
#[derive(tellwise::Display)]
pub struct Pair(u8, u8);

/// id {0}
#[derive(tellwise::Display)]
pub struct Named {
    id: u32,
    name: String,
}

/// code {code}
#[derive(tellwise::Display)]
pub struct Code(u16);

/// leading zero {01}
#[derive(tellwise::Display)]
pub struct Zero(u8, u8);

fn main() {}
