#[derive(tellwise::Display)]
#[doc(hidden)]
/// hidden text
pub struct Hidden;

fn main() {}
