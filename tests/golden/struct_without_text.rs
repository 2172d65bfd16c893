// No doc comment and no `tellwise` attribute: the wrapper holds the prelude
// alone and there is no implementation.
#[derive(tellwise::Display)]
struct Silent<T> {
    value: T,
}
