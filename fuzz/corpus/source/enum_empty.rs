#[derive(Display)]
#[prefix_enum_doc_attributes]
pub enum Never {}
