// line comment
/* block /* nested */ comment */
//! inner doc is not an item attribute
/*! inner block doc */
/**/
/***/
/// {a}
/** block doc {a} */
//// four slashes: a plain comment
/*** three stars: a plain comment */
#[derive(Display)]
#[ignore_extra_doc_attributes]
struct Commented { a: u8 }
