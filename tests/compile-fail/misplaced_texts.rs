// Texts on a field where the variant has none: the error is at the text,
// and says where it goes. A field's text in a variant that has one of its
// own is a warning. Every variant without text is reported.
use std::path::PathBuf;

#[derive(tellwise::Display)]
pub enum LoadError {
    /// could not load
    Load,
    Read {
        /// could not read {path}
        path: PathBuf,
    },
    Write(#[tellwise("could not write {0}")] PathBuf),
    /// parse error at {line}
    Parse {
        #[tellwise("line {line}")]
        line: usize,
    },
    Empty,
}

fn main() {
    let _ = LoadError::Empty.to_string();
}
