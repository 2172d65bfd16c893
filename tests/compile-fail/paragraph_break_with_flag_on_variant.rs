// The flag counts only on the enum itself.
#[derive(tellwise::Display)]
pub enum Essay {
    /// The first paragraph.
    ///
    /// The second paragraph.
    #[ignore_extra_doc_attributes]
    Long,
}

fn main() {}
