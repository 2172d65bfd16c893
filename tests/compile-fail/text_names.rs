// Names that are no field: a lowercase name stays the derive's error, and
// the message shows the name as written; a near miss is suggested by one
// inserted, dropped or changed letter or a swap, the first of two as near.
/// {cafe} {sélf}
#[derive(tellwise::Display)]
pub struct Unicode {
    café: u8,
}

/// {nam} {nmae} {limit}
#[derive(tellwise::Display)]
pub struct NearMisses {
    name: u8,
}

/// {abc}
#[derive(tellwise::Display)]
pub struct TwoAsNear {
    abd: u8,
    abe: u8,
}

/// {012}
#[derive(tellwise::Display)]
pub struct Thirteen(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8);

fn main() {}
