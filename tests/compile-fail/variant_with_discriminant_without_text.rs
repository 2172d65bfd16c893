#[derive(tellwise::Display)]
pub enum Status {
    /// ok
    Ok = 200,
    NotFound = 400 + 4,
}

fn main() {}
