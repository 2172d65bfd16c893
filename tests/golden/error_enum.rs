// An enum with one variant of each field form: one match arm per variant,
// tuple fields bound as `_0`, named fields under their own names.
#[derive(Debug, tellwise::Display)]
pub enum Error {
    /// I/O error: {0}
    Io(std::io::Error),
    /// parse error at line {line}
    Parse { line: usize },
    /// unexpected end of input
    Eof,
}
