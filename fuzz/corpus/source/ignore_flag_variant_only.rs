#[derive(Display)]
enum VariantFlag {
    /// a
    ///
    /// b
    #[ignore_extra_doc_attributes]
    V,
}
