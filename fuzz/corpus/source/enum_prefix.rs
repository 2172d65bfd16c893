/// request failed
#[derive(Display)]
#[prefix_enum_doc_attributes]
enum Request<T, E> where T: Clone {
    /// timed out after {0}
    Timeout(T),
    /// rejected: {reason}
    Rejected { reason: E },
}
