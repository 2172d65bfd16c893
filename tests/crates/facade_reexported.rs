//! A user crate that reaches tellwise only through another crate's
//! re-export (`reexport::tellwise`), built by tests/facade.rs: each type
//! names the path with `#[tellwise(crate = ...)]`, as a path or a string.

use std::path::PathBuf;

/// {path} is missing
#[derive(reexport::tellwise::Display)]
#[tellwise(crate = reexport::tellwise)]
enum Missing {
    /// file {path}
    File { path: PathBuf },
    /// the {0}th entry
    Entry(usize),
}

/// written as a string: {0}
#[derive(reexport::tellwise::Display)]
#[tellwise(crate = "::reexport::tellwise")]
struct AsString(u8);

fn main() {
    println!("{}", Missing::File { path: PathBuf::from("a.txt") });
    println!("{}", Missing::Entry(4));
    println!("{}", AsString(5));
}
