// A generic tuple struct: `T` has no bound of its own, so the impl gains
// `where T: ::core::fmt::Display`, and `{0}` names the binding `_0`.
/// wrapped: {0}
#[derive(tellwise::Display)]
struct Wrapper<T>(T);
