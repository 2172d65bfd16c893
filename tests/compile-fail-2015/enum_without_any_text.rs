// Edition 2015: the error's path resolves at the derive, not in the user's
// crate root.
#[derive(tellwise::Display)]
pub enum Signal {
    Hangup,
    Interrupt(i32),
}

fn main() {}
