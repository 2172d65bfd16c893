///
#[derive(Display)]
struct EmptyDoc;
