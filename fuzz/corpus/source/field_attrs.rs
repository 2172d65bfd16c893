/// {a} {b}
#[derive(Display)]
struct FieldAttrs {
    #[serde(rename = "x")]
    /// field docs do not matter
    a: u8,
    #[cfg(all())]
    pub b: Vec<Box<dyn Fn(u8) -> Result<(), std::io::Error> + Send + 'static>>,
}
/// {0}
#[derive(Display)]
struct TupleAttrs(#[allow(dead_code)] pub u8, #[cfg(all())] u16,);
