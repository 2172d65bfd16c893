#[derive(tellwise::Display)]
#[prefix_enum_doc_attributes]
pub enum Failure {
    /// timed out
    Timeout,
}

fn main() {}
