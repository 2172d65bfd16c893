#[derive(tellwise::Display)]
#[tellwise]
pub struct Marker;

fn main() {}
