// Lifetime, bounded type and defaulted const parameters: the header keeps the
// bounds, drops the default, and adds no where clause since `T` is bounded.
/// a pair of {0} and {1:?}
#[derive(tellwise::Display)]
struct Pair<'a, T: Clone, const N: usize = 4>(&'a T, [u8; N]);
