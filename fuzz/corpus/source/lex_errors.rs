/// unterminated "string
#[derive(Display)]
struct Broken { a: u8 ) 
/* unterminated /* nested */
