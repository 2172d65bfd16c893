// A documented generic struct: the wrapper, the helper-trait prelude and the
// implementation that writes the doc text with its fields.
use std::path::PathBuf;

/// Cannot open {path} (attempt {attempt:>3})
#[derive(Debug, tellwise::Display)]
pub struct OpenFailed<T> {
    path: PathBuf,
    attempt: T,
}
