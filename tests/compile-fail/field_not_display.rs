// The field is named without a format spec, so it must print as `Display`;
// the error points at the doc comment that names it.
/// values: {values}
#[derive(tellwise::Display)]
pub struct Values {
    values: Vec<u8>,
}

fn main() {}
