/// The enum's own text.
///
/// Long discussion.
#[derive(Display)]
#[ignore_extra_doc_attributes]
#[prefix_enum_doc_attributes]
enum Doc {
    /// first paragraph
    ///
    /// second paragraph, dropped
    First,
    /** block comment
     * with stars
     *
     * and a break inside
     */
    Second,
    /// mixed
    /** kinds */
    Third,
}
