#[derive(tellwise::Display)]
#[tellwise = "a text"]
pub struct Marker;

fn main() {}
