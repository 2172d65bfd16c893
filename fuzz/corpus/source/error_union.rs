/// a union
#[derive(Display)]
pub union Bits<T: Copy> where T: Clone {
    int: u32,
    float: f32,
    t: T,
}
