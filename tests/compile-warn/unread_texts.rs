// Texts that tellwise does not read where they are written, in a program
// that compiles: a warning at each, and the program prints as before.

/// written {0}
#[derive(tellwise::Display)]
#[tellwise("first {0}")]
#[tellwise("second")]
pub struct Twice(u8);

// Without a text of its own the struct gets no Display: its author may
// write one, as here, and the text on its field is not read.
#[derive(tellwise::Display)]
pub struct OnField {
    #[tellwise("name: {name}")]
    name: String,
}

impl std::fmt::Display for OnField {
    fn fmt(&self, f: &mut std::fmt::Formatter<'_>) -> std::fmt::Result {
        write!(f, "by hand: {}", self.name)
    }
}

#[derive(tellwise::Display)]
#[tellwise("the enum's text")]
pub enum Kind {
    /// a {x}
    A {
        #[tellwise(crate = ::tellwise)]
        x: u8,
    },
    /// b
    #[tellwise("the variant's")]
    #[tellwise("and again")]
    B,
}

// A struct without text whose fields are documented is no mistake: the
// field's doc comment documents the field.
#[derive(tellwise::Display)]
pub struct Documented {
    /// the count
    pub count: u32,
}

fn main() {
    assert_eq!(Twice(1).to_string(), "first 1");
    assert_eq!(OnField { name: "x".into() }.to_string(), "by hand: x");
    assert_eq!(Kind::A { x: 2 }.to_string(), "a 2");
    assert_eq!(Kind::B.to_string(), "the variant's");
    let _ = Documented { count: 0 }.count;
}
