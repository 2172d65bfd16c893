// A doc attribute that is read must hold a string; a list form such as
// `#[doc(hidden)]` carries no text and is passed over instead.
#[derive(tellwise::Display)]
#[doc(hidden)]
#[doc]
/// hidden text
pub struct Hidden;

fn main() {}
