/// {a}
#[derive(Display)]
struct Types<'a, T> {
    a: &'a mut [T; 3],
    b: *const *mut fn(u8, ...) -> !,
    c: <T as Trait<'a>>::Assoc,
    d: impl Fn() -> u8,
    e: (u8, (u16, (u32,)),),
    f: [[u8; 2 + 2]; { 3 }],
    g: unsafe extern "C" fn(i32) -> i32,
    h: for<'b> fn(&'b u8),
    i: Option<Option<Option<T>>>,
    j: Vec<Vec<u8>>,
    k: ::std::collections::HashMap<String, Vec<(u8, char)>>,
    l: Box<dyn Iterator<Item = u8> + 'a>,
    m: std::marker::PhantomData<&'a T>,
    n: mac!(u8),
}
