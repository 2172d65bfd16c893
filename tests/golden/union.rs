// A union is rejected; the error spans the whole item, from its first
// attribute to the brace group of its fields.
#[derive(tellwise::Display)]
/// Bits of a float.
#[repr(C)]
union Bits {
    float: f32,
    int: u32,
}
