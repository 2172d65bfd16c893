/// The enum's own text does not count for its variants.
#[derive(tellwise::Display)]
pub enum Signal {
    Hangup,
    Interrupt(i32),
    Quit { core: bool },
}

fn main() {}
