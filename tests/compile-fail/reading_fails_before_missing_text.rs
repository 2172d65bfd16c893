// A variant without text, and a later one whose text cannot be read: both
// are reported, each at its place.
#[derive(tellwise::Display)]
pub enum Mixed {
    Plain,
    #[tellwise("first" "second")]
    Broken,
}

fn main() {}
