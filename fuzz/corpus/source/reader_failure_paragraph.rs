/// Hello
///
/// more
#[derive(Display)]
struct Paragraphs;
