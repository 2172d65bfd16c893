// A type parameter bounded by `Debug` alone, printed with `{0}`: the error
// names the unmet `T: Display` and points at the deriving type.
/// value {0}
#[derive(tellwise::Display)]
pub struct Wrapper<T: std::fmt::Debug>(T);

fn main() {}
