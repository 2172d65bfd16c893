/// Unions have no field to print from.
#[derive(tellwise::Display)]
pub union Bits<T: Copy> {
    whole: u32,
    raw: T,
}

fn main() {}

// The type gets a Display that writes nothing: its uses add no error.
#[allow(dead_code)]
fn show(value: &Bits<u8>) -> String {
    value.to_string()
}
