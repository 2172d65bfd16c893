// A list-form doc attribute carries no text: the variant has none.
#[derive(tellwise::Display)]
pub enum Signal {
    /// hang-up
    Hangup,
    #[doc(hidden)]
    Interrupt,
}

fn main() {}

// The type gets a Display that writes nothing: its uses add no error.
#[allow(dead_code)]
fn show(value: &Signal) -> String {
    value.to_string()
}
