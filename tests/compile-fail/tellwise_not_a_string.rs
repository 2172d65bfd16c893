#[derive(tellwise::Display)]
pub enum Answer {
    /// yes
    Yes,
    #[tellwise(no)]
    No,
}

fn main() {}
