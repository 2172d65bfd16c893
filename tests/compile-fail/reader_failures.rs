// Every text that cannot be read is an error at its own token, and the other
// texts of the item are still read and checked: the `{nmae}` of `Read` is
// reported beside them. The type gets a Display that writes nothing, so its
// use adds no error.
#[derive(tellwise::Display)]
pub enum Failure {
    /// read {nmae}
    Read { name: String },
    #[tellwise(42)]
    Number,
    #[tellwise(hello)]
    Word,
    #[tellwise = "a text"]
    NameValue,
    #[tellwise("first", "second")]
    TwoLiterals,
    #[tellwise]
    PathAlone,
    #[doc = concat!("a ", "text")]
    Concatenated,
    #[doc = include_str!("reader_failures.rs")]
    Included,
    /// one paragraph
    ///
    /// and another
    Paragraphs,
}

fn main() {
    let _ = Failure::Number.to_string();
}
