// Every variant without text is reported.
#[derive(tellwise::Display)]
pub enum Request {
    /// timed out
    Timeout,
    #[allow(dead_code)]
    Refused {
        host: String,
    },
    /// cancelled
    Cancelled,
    Dropped(u8),
}

fn main() {}

// The type gets a Display that writes nothing: its uses add no error.
#[allow(dead_code)]
fn show(value: &Request) -> String {
    value.to_string()
}
