/// Unions have no field to print from.
#[derive(tellwise::Display)]
pub union Bits<T: Copy> {
    whole: u32,
    raw: T,
}

fn main() {}
