/// The first paragraph.
///
/// The second paragraph.
#[derive(tellwise::Display)]
pub struct Essay;

fn main() {}
