// Without tellwise's `std` feature a `Path` field has no `Display` to print
// through, like any other type without one.
use std::path::PathBuf;

/// cannot open {path}
#[derive(tellwise::Display)]
pub struct OpenFailed {
    pub path: PathBuf,
}

fn main() {}
