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
