#[derive(Display, Clone)]
struct Silent<T> {
    value: T,
}
