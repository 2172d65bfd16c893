#[derive(tellwise::Display)]
#[prefix_enum_doc_attributes]
pub enum Failure {
    /// timed out
    Timeout,
}

fn main() {}

// The type gets a Display that writes nothing: its uses add no error.
#[allow(dead_code)]
fn show(value: &Failure) -> String {
    value.to_string()
}
