#[derive(Display)]
struct Leftover; fn extra() {}
#[derive(Display)]
struct Unfinished<T
