//! Built with `-C panic=abort`, which applies to the derive as well: a
//! mistake that the derive rejects must be a compile error, not an aborted
//! compiler.

/// first paragraph
///
/// second paragraph
#[derive(tellwise::Display)]
pub struct Essay;

fn main() {}
