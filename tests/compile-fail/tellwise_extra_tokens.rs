#[derive(tellwise::Display)]
#[tellwise("first", "second")]
pub struct Marker;

fn main() {}
