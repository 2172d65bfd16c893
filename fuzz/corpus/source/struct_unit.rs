/// the file is empty
#[derive(Display)]
struct Empty;
