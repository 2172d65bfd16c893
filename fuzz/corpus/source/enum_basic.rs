#[derive(Debug, tellwise::Display)]
pub enum LoadError {
    /// could not read {path}: {source}
    Read { path: PathBuf, source: std::io::Error },
    /// line {line}: expected {expected:?}, found {found:?}
    Syntax { line: usize, expected: char, found: char },
    /// bad index {0} of {1}
    Index(usize, usize),
    /// the file is empty
    Empty,
}
