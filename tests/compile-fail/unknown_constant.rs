// A name that starts with an uppercase letter names a value in scope (a
// constant or a static), which the compiler looks for at the text's line.
/// at most {LIMTI}
#[derive(tellwise::Display)]
pub struct Constant {
    x: u8,
}

const LIMIT: usize = 8;

fn main() {
    let _ = (Constant { x: 0 }.x, LIMIT);
}
