/// a
///
#[doc(hidden)]
/// b
#[derive(Display)]
#[ignore_extra_doc_attributes]
struct Dropped;
