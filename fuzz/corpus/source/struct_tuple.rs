#[derive(tellwise::Display)]
/// request {0} failed after {1} attempts ({2:>8})
pub(super) struct RequestFailed(pub u64, u32, pub(in crate::net) f64);
