// Fields of the crate's own types that do not implement `Display`, one
// that is `Debug` and one that is not: each error points at the doc comment
// that names its field, and names the type and the unmet `Display`.
#[derive(Debug)]
pub struct Celsius(f64);

pub struct Handle;

/// reading: {reading}
#[derive(tellwise::Display)]
pub struct Reading {
    reading: Celsius,
}

#[derive(tellwise::Display)]
pub enum Event {
    /// opened {handle}
    Opened { handle: Handle },
    /// closed
    Closed,
}

fn main() {}
