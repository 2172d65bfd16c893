// A variant without text comes first, but reading the later one fails first.
#[derive(tellwise::Display)]
pub enum Mixed {
    Plain,
    #[tellwise("first" "second")]
    Broken,
}

fn main() {}
