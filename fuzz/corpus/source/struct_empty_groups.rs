/// nothing inside
#[derive(Display)]
struct Braces {}

/// nothing inside either
#[derive(Display)]
struct Parens();
