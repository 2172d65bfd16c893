// An enum without variants cannot be printed; its impl still carries the
// bound on `T` and needs no doc text anywhere.
#[derive(tellwise::Display)]
#[prefix_enum_doc_attributes]
enum Never<T> {}
