// A field whose name is a keyword cannot be named by a format string.
/// of type {type}
#[derive(tellwise::Display)]
pub struct Token {
    r#type: String,
}

fn main() {}
