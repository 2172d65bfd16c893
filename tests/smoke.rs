// The derive through the real compiler: a struct, an enum and a second struct
// in one module, each printing the text of its doc comments.

use std::path::PathBuf;

/// Could not open {path} for {who}
#[derive(tellwise::Display)]
struct OpenFailed {
    path: PathBuf,
    who: &'static str,
}

#[derive(tellwise::Display)]
enum Request {
    /// timed out after {0} seconds
    Timeout(u64),
    /// refused by {host:?}
    Refused { host: String },
    /// cancelled
    Cancelled,
}

/// The second type of the module ({0})
#[derive(tellwise::Display)]
struct Second(i32);

// Generics, a lifetime, a raw identifier and a nested group travel through
// the bridge unchanged.
/// {name}: {items:?}
#[derive(tellwise::Display)]
struct Tagged<'a, T: std::fmt::Debug> {
    name: &'a str,
    items: [(T, u8); 2],
    r#type: (),
}

#[test]
fn documented_types_print_their_doc_text() {
    let open = OpenFailed { path: PathBuf::from("/etc/motd"), who: "reading" };
    assert_eq!(open.to_string(), "Could not open /etc/motd for reading");
    assert_eq!(Request::Timeout(30).to_string(), "timed out after 30 seconds");
    assert_eq!(
        Request::Refused { host: "example.org".to_string() }.to_string(),
        "refused by \"example.org\""
    );
    assert_eq!(Request::Cancelled.to_string(), "cancelled");
    assert_eq!(Second(-7).to_string(), "The second type of the module (-7)");
    let tagged = Tagged { name: "pair", items: [('a', 1), ('b', 2)], r#type: () };
    assert_eq!(tagged.to_string(), "pair: [('a', 1), ('b', 2)]");
}

// Quotes, backslashes and non-ASCII text survive the trip of a literal into
// the core and back, in doc comments and in raw strings alike.
/// A "quoted" \ path to café: {0}
#[derive(tellwise::Display)]
struct Escapes(&'static str);

#[derive(tellwise::Display)]
#[tellwise(r#"raw "{0}" \n"#)]
struct Raw(u8);

// A type passed through `macro_rules!` reaches the derive inside invisible
// groups, which the where clause of the output carries back.
macro_rules! wrapper {
    ($name:ident, $t:ty) => {
        /// wrapped {0} and {1}
        #[derive(tellwise::Display)]
        struct $name<T>(T, $t)
        where
            $t: Copy;
    };
}
wrapper!(Wrapped, u16);

#[test]
fn literals_and_invisible_groups_survive_the_bridge() {
    assert_eq!(Escapes("x").to_string(), "A \"quoted\" \\ path to café: x");
    assert_eq!(Raw(5).to_string(), "raw \"5\" \\n");
    assert_eq!(Wrapped('a', 9).to_string(), "wrapped a and 9");
}
