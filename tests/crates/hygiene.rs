//! A user crate of the derive, built in editions 2018, 2021 and 2024 by
//! tests/hygiene.rs. It denies every warning and the idiom lints, and its
//! types live next to items named like the standard ones that the generated
//! code uses. It prints the text of each value on a line of its own.

#![deny(warnings, rust_2018_idioms, unused_qualifications, missing_docs)]

/// Types that derive their text, among look-alikes of standard names.
pub mod errors {
    use ::std::borrow::Cow;
    use ::std::path::{Path, PathBuf};
    use tellwise::Display;

    /// Not the formatting trait.
    pub struct Display;
    /// Not the formatter.
    pub struct Formatter;
    /// Not the formatting result.
    pub type Result = u8;
    /// Not the core library.
    pub mod core {}
    /// Not the formatting module.
    pub mod fmt {}
    /// Not the standard library.
    pub mod std {}

    /// could not read {path}: {reason}
    #[derive(Debug, Display)]
    pub struct ReadFailed {
        path: PathBuf,
        reason: String,
    }

    /// request failed
    #[derive(Debug, Display)]
    #[prefix_enum_doc_attributes]
    pub enum Request<'a> {
        /// timed out after {0:>4} ms
        Timeout(u32),
        /// refused by {host:?} ({note})
        Refused {
            /// Who refused.
            host: &'a str,
            /// Why.
            note: Cow<'a, str>,
        },
        /// missing {0}
        Missing(&'a Path),
    }

    /// wrapped: {0}
    #[derive(Display)]
    pub struct W<T>(T);

    /// {items:?} of {count} {{at most}}
    #[derive(Display)]
    pub struct Buffer<T, const MAX: usize = 4>
    where
        T: ::core::fmt::Debug,
    {
        items: [T; MAX],
        count: usize,
    }

    /// The long story
    ///
    /// is cut short.
    #[derive(Display)]
    #[ignore_extra_doc_attributes]
    #[repr(i32)]
    pub enum r#Story {
        /// kind by {formatter}
        r#Kind {
            /// A keyword as a field name.
            r#type: u8,
            /// The name of the formatting parameter.
            formatter: &'static str,
        },
        /// code {0}
        ///
        /// more on it.
        Code(i32) = 7,
    }

    /// Has no text, so it has no `Display` either.
    #[derive(Display)]
    pub struct Silent(pub u8);

    /// Can never be printed.
    #[derive(Display)]
    pub enum Never {}

    // Deprecated items derive without a warning, as with the compiler's own
    // derives.

    /// old {0}
    #[deprecated = "a test of the lint"]
    #[derive(Display)]
    pub struct Old(pub u8);

    /// old {0}
    #[deprecated = "a test of the lint"]
    #[derive(Display)]
    pub enum OldEnum {
        /// old {0}
        #[deprecated = "a test of the lint"]
        Variant(u8),
        /// old field {code}
        Field {
            /// The old field.
            #[deprecated = "a test of the lint"]
            code: u8,
        },
    }

    // A `write` macro of the user's own in scope does not take the output
    // over: nothing uses it.
    #[allow(unused_macros)]
    macro_rules! write {
        ($($anything:tt)*) => {
            Ok(())
        };
    }

    /// written by {0}, not by the user's macro
    #[derive(Display)]
    pub struct OwnWrite(pub &'static str);

    /// An unsized tail field and an unsized type parameter print too.
    #[derive(Display)]
    #[tellwise("tail {text}")]
    #[repr(transparent)]
    pub struct StrTail {
        text: str,
    }

    /// {head} then {tail}
    #[derive(Display)]
    pub struct Unsized<T: ?Sized + ::core::fmt::Display> {
        head: u8,
        tail: T,
    }

    // Types whose text and fields come from a macro and from its caller,
    // each from one or the other.
    macro_rules! tuple_type {
        ($(#[$meta:meta])* $name:ident) => {
            $(#[$meta])*
            #[derive(Debug, Display)]
            pub struct $name(pub u32);
        };
    }

    macro_rules! enum_type {
        ($name:ident, $doc:literal, $field:ident) => {
            /// Made by a macro.
            #[derive(Debug, Display)]
            #[allow(missing_docs)]
            pub enum $name {
                #[doc = $doc]
                Named { code: u32, $field: &'static str },
                /// the macro's own text names {0}
                Tuple(u32),
            }
        };
    }

    tuple_type! {
        /// tuple from a macro: {0}
        MacroTuple
    }

    enum_type!(MacroEnum, "code {code} from {origin}", origin);

    /// The text of each value.
    pub fn lines() -> Vec<String> {
        let _look_alikes: (Display, Formatter, Result) = (Display, Formatter, 0);
        let _silent = Silent(0).0;
        let _never: Option<Never> = None;
        vec![
            ReadFailed { path: PathBuf::from("/etc/app.toml"), reason: "gone".into() }.to_string(),
            Request::Timeout(30).to_string(),
            Request::Refused { host: "db", note: Cow::Borrowed("busy") }.to_string(),
            Request::Missing(Path::new("a/b")).to_string(),
            W(5).to_string(),
            W(W("nested")).to_string(),
            Buffer { items: ['a', 'b'], count: 2 }.to_string(),
            Buffer::<u8, 1> { items: [1], count: 1 }.to_string(),
            Story::Kind { r#type: 1, formatter: "fmt" }.to_string(),
            Story::Code(-1).to_string(),
            old(),
            OwnWrite("core").to_string(),
            str_tail("tailed").to_string(),
            (&Unsized { head: 1, tail: "two".to_string() } as &Unsized<dyn ::core::fmt::Display>)
                .to_string(),
            MacroTuple(1).to_string(),
            MacroEnum::Named { code: 2, origin: "caller" }.to_string(),
            MacroEnum::Tuple(3).to_string(),
            bare::Bare(4).to_string(),
        ]
    }

    #[allow(deprecated)]
    fn old() -> String {
        [Old(1).to_string(), OldEnum::Variant(2).to_string(), OldEnum::Field { code: 3 }.to_string()]
            .join(", ")
    }

    fn str_tail(text: &str) -> &StrTail {
        // SAFETY: `StrTail` is a transparent wrapper of `str`, so both
        // pointers have the same layout and metadata.
        unsafe { &*(text as *const str as *const StrTail) }
    }

    /// Without the standard prelude, the generated code still resolves.
    #[no_implicit_prelude]
    pub mod bare {
        /// bare {0}
        #[derive(::tellwise::Display)]
        pub struct Bare(pub u8);
    }
}

fn main() {
    for line in errors::lines() {
        println!("{}", line);
    }
}
