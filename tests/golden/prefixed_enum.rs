// `#[prefix_enum_doc_attributes]`: every arm writes the enum's own text and
// ": " before the variant's text; the enum's flags govern every variant.
/// request failed
#[derive(tellwise::Display)]
#[prefix_enum_doc_attributes]
#[ignore_extra_doc_attributes]
enum RequestError<'h> {
    /// timed out after {0} s
    ///
    /// This paragraph is dropped.
    Timeout(u32, &'h str),
    /// refused
    Refused { host: &'h str },
}
