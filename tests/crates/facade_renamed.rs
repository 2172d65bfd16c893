//! A user crate whose manifest depends on tellwise under another name,
//! `errs`, built by tests/facade.rs: the derive finds its helpers through
//! that name without being told.

use std::path::PathBuf;

/// could not read {path}: {reason}
#[derive(errs::Display)]
struct ReadFailed {
    path: PathBuf,
    reason: String,
}

/// told: {0}
#[derive(errs::Display)]
#[tellwise(crate = ::errs)]
struct Told(u8);

fn main() {
    let failed = ReadFailed { path: PathBuf::from("/etc/app.toml"), reason: "denied".to_string() };
    println!("{}", failed);
    println!("{}", Told(3));
}
