// A list-form doc attribute carries no text: the variant has none.
#[derive(tellwise::Display)]
pub enum Signal {
    /// hang-up
    Hangup,
    #[doc(hidden)]
    Interrupt,
}

fn main() {}
