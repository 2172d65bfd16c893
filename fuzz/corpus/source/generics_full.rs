/// pair {0} and {1:?}
#[derive(::tellwise::Display)]
pub struct Pair<'a, 'b: 'a, #[cfg(all())] T: Clone + ?Sized = u8, U, const N: usize = 4>(&'a T, [U; N], &'b str)
where
    U: 'static,
    for<'x> &'x U: core::fmt::Debug,
    Vec<T>: Clone,
    'b: 'a,;
