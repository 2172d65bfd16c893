#[derive(Display)]
#[prefix_enum_doc_attributes]
enum NoEnumDoc {
    /// variant
    V,
}
