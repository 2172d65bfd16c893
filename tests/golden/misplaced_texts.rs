// Texts that tellwise does not read where they are written, in a program
// that compiles: each is a warning of its own const, a deprecated constant
// used at the text's attribute.
/// written {0}
#[derive(tellwise::Display)]
#[tellwise("first {0}")]
#[tellwise("second")]
struct Twice(#[tellwise("on a field")] u8);

#[derive(tellwise::Display)]
#[tellwise("the enum's, without the prefix flag")]
enum Kind {
    /// a
    A {
        #[tellwise(crate = ::tellwise)]
        x: u8,
    },
}
