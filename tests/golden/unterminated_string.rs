// Text that does not lex: the expander names the place and exits with 2.
#[derive(tellwise::Display)]
/// fine
struct S {
    field: &'static str = "never closed,
}
