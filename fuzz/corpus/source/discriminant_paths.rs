#[derive(Display)]
enum Paths {
    /// qualified
    A = <Foo<u8, u16> as Tr>::C,
    /// sum and negation
    B = 1 + -<u8 as Tr2<u8, u16>>::C,
    /// cast
    C = 7 as Alias<u8, u16>,
    /// comparisons
    D = if a < b && c << 2 > d { 1 } else { 2 },
    /// last
    E = x::<A, B>::C as <T as Tr<A, B>>::Out
}
