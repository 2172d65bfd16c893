/// {r#type} and {r#match}
#[derive(Display)]
pub struct r#Raw<r#T> {
    r#type: r#T,
    r#match: u8,
}
