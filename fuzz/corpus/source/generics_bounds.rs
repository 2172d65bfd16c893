/// {value}
#[derive(Display)]
struct Bounded<A: (Clone) + 'static, B: ~const Default + use<'a>, C: for<'r> Fn(&'r u8) -> u8, D: ?Sized + Send +, E, F: 'static>
where
    E: 'static,
    E: Copy,
    F:,
    <A as Iterator>::Item: Clone,
    ::std::vec::Vec<B>: Sized,
{
    value: A,
    other: (B, Box<C>, E, F, Box<D>),
}
