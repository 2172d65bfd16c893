/// The enum's own text does not count for its variants.
#[derive(tellwise::Display)]
pub enum Signal {
    Hangup,
    Interrupt(i32),
    Quit { core: bool },
}

fn main() {}

// The type gets a Display that writes nothing: its uses add no error.
#[allow(dead_code)]
fn show(value: &Signal) -> String {
    value.to_string()
}
