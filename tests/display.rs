// Types that derive `Display`, compiled by the real compiler, and what they
// print. Each test declares the types of one behaviour next to a table of
// values and their expected text.

use std::borrow::Cow;
use std::fmt::{self, Debug, Display, Write as _};
use std::path::{Path, PathBuf};

fn assert_prints(cases: &[(&dyn Display, &str)]) {
    for (index, (value, expected)) in cases.iter().enumerate() {
        assert_eq!(value.to_string(), *expected, "case {}", index);
    }
}

// Whether a type implements `Display`, checked while the tests compile: the
// inherent constant exists only when the bound holds, and the trait's
// constant fills in otherwise.
struct Probe<T>(std::marker::PhantomData<T>);
trait NoDisplay {
    const DISPLAY: bool = false;
}
impl<T> NoDisplay for Probe<T> {}
impl<T: Display> Probe<T> {
    #[allow(dead_code)]
    const DISPLAY: bool = true;
}
macro_rules! assert_display {
    ($t:ty, $implemented:expr) => {
        const _: () = assert!(<Probe<$t>>::DISPLAY == $implemented);
    };
}

#[test]
fn doc_comments_are_cleaned_and_joined() {
    /// Hello
    /// world
    #[derive(tellwise::Display)]
    struct Lines;

    /**
     * Hello
     *
     * world
     */
    #[derive(tellwise::Display)]
    struct Block;

    /// **Note**: stars lead the line
    #[derive(tellwise::Display)]
    struct Stars;

    /// a
    /** b */
    #[derive(tellwise::Display)]
    struct Mixed;

    #[doc = "\t tabs and returns \r"]
    #[doc = "\u{a0}no-break\u{a0}spaces\u{a0}"]
    #[derive(tellwise::Display)]
    struct WhiteSpace;

    /// said "hi" \ left, and 'quoted' {{braces}} }} too
    #[derive(tellwise::Display)]
    struct Quotes;

    /// héllo wörld ✓ 名前
    #[derive(tellwise::Display)]
    struct NonAscii;

    #[doc = r#"raw "doc" text"#]
    #[derive(tellwise::Display)]
    struct RawDoc;

    assert_prints(&[
        (&Lines, "Hello world"),
        (&Block, "Hello\n\nworld"),
        (&Stars, "Note**: stars lead the line"),
        (&Mixed, "a b"),
        (&WhiteSpace, "tabs and returns no-break\u{a0}spaces"),
        (&Quotes, "said \"hi\" \\ left, and 'quoted' {braces} } too"),
        (&NonAscii, "héllo wörld ✓ 名前"),
        (&RawDoc, "raw \"doc\" text"),
    ]);
}

// The second text of `Twice` is not read, and says so in a warning: the
// use of a deprecated constant, allowed here.
#[test]
#[allow(deprecated)]
fn tellwise_attribute_is_taken_as_written_and_wins() {
    #[derive(tellwise::Display)]
    #[tellwise("  padded * text  ")]
    struct Padded;

    // The doc comment below would be rejected if it were read.
    /// first
    ///
    /// second
    #[doc(hidden)]
    #[derive(tellwise::Display)]
    #[tellwise("from the attribute")]
    struct Wins;

    // Only the first one is read; the second one is not even parsed (and
    // is a warning).
    #[derive(tellwise::Display)]
    #[tellwise("the first")]
    #[tellwise(42)]
    struct Twice;

    #[derive(tellwise::Display)]
    #[tellwise[r#"raw "text" {0}"#]]
    struct Raw(u8);

    #[derive(tellwise::Display)]
    #[tellwise{"braces\tand\nescapes {0}"}]
    struct Escaped(u8);

    #[derive(tellwise::Display)]
    #[tellwise("")]
    struct EmptyText;

    #[derive(tellwise::Display)]
    enum Tone {
        /// ignored
        #[tellwise("high {0}")]
        High(u8),
        /// low
        Low,
    }

    assert_prints(&[
        (&Padded, "  padded * text  "),
        (&Wins, "from the attribute"),
        (&Twice, "the first"),
        (&Raw(1), "raw \"text\" 1"),
        (&Escaped(2), "braces\tand\nescapes 2"),
        (&EmptyText, ""),
        (&Tone::High(3), "high 3"),
        (&Tone::Low, "low"),
    ]);
}

#[test]
fn fields_are_named_with_and_without_format_specs() {
    /// {name} is {age} years old
    #[derive(tellwise::Display)]
    struct Named {
        name: &'static str,
        age: u32,
    }

    /// bad index {0} of {1}, then {0} again
    #[derive(tellwise::Display)]
    struct Positional(usize, usize);

    /// expected {expected:?}, found {found:?}
    #[derive(tellwise::Display)]
    struct Debugged {
        expected: char,
        found: String,
    }

    /// [{0:>8}] [{1:<5}] [{2:08.3}] [{3:#x}] [{3:^8}] [{0:?}]
    #[derive(tellwise::Display)]
    struct Formatted(&'static str, u8, f64, u32);

    /// {{x}} {{{x}}} }} {x}
    #[derive(tellwise::Display)]
    struct Braces {
        x: i8,
    }

    /// {_0} and {_1} name the bindings
    #[derive(tellwise::Display)]
    struct Bindings(u8, u8);

    #[derive(tellwise::Display)]
    #[tellwise("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}: {10}")]
    struct Digits(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, &'static str);

    // A non-ASCII character after the brace leaves the text to the standard
    // macro, which finds the field binding by its name.

    assert_prints(&[
        (&Named { name: "Ada", age: 36 }, "Ada is 36 years old"),
        (&Positional(4, 3), "bad index 4 of 3, then 4 again"),
        (&Debugged { expected: '=', found: "x;".into() }, "expected '=', found \"x;\""),
        (&Formatted("ab", 7, 1.23456, 255), "[      ab] [7    ] [0001.235] [0xff] [  255   ] [\"ab\"]"),
        (&Braces { x: -1 }, "{x} {-1} } -1"),
        (&Bindings(1, 2), "1 and 2 name the bindings"),
        (&Digits(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"), "0123456789: ten"),
    ]);
}

#[test]
fn paths_and_strings_print_as_text() {
    /// could not open {path} ({name}, {label}, {note})
    #[derive(tellwise::Display)]
    struct Open {
        path: PathBuf,
        name: String,
        label: &'static str,
        note: Cow<'static, str>,
    }

    /// {0} and {1}, quoted {1:?}
    #[derive(tellwise::Display)]
    struct Borrowed<'a>(&'a Path, &'a PathBuf);

    #[derive(tellwise::Display)]
    enum Fs<'a> {
        /// missing {path}
        Missing { path: PathBuf },
        /// denied {0} for {1}
        Denied(&'a Path, &'a str),
    }

    let here = PathBuf::from("/srv/data");
    let open = Open {
        path: PathBuf::from("/etc/app.toml"),
        name: String::from("config"),
        label: "read",
        note: Cow::Borrowed("twice"),
    };
    assert_prints(&[
        (&open, "could not open /etc/app.toml (config, read, twice)"),
        (&Borrowed(Path::new("a/b"), &here), "a/b and /srv/data, quoted \"/srv/data\""),
        (&Fs::Missing { path: PathBuf::from("x.txt") }, "missing x.txt"),
        (&Fs::Denied(Path::new("/root"), "alice"), "denied /root for alice"),
    ]);
}

#[test]
fn generic_types_get_display_bounds_where_they_have_none() {
    /// wrapped: {0}
    #[derive(tellwise::Display)]
    struct W<T>(T);

    // `T` has a trait bound of its own, so it needs no `Display`.
    /// debugged: {0:?}
    #[derive(tellwise::Display)]
    struct Dbg<T: Debug>(T);

    /// {0:?}
    #[derive(tellwise::Display)]
    struct DbgWhere<T>(T)
    where
        T: Debug;

    /// {a:?} and {b}
    #[derive(tellwise::Display)]
    struct TrailingComma<A, B>
    where
        A: Debug,
    {
        a: A,
        b: B,
    }

    /// {0} of {1:?}
    #[derive(tellwise::Display)]
    struct Ref<'a, 'b: 'a, T: 'a, U: ?Sized + Debug>(&'a T, &'b U);

    /// {0}
    #[derive(tellwise::Display)]
    struct LifetimeWhere<'a, T>(&'a T)
    where
        T: 'a,;

    /// {0:?} then {1}
    #[derive(tellwise::Display)]
    struct Array<T: Debug, U = u8, const N: usize = 2>([T; N], U);

    /// {0} {1:?}
    #[derive(tellwise::Display)]
    struct ForeignBound<T>(T, Vec<T>)
    where
        Vec<T>: Debug;

    // A turbofish in a bound is still one bound, and the next parameter
    // still gets its own `Display` bound.
    /// {1}
    #[derive(tellwise::Display)]
    struct Turbofish<T: Iterator::<Item = u8>, U>(T, U);

    #[derive(tellwise::Display)]
    enum Either<L, R> {
        /// left {0}
        Left(L),
        /// right {value}
        Right { value: R },
    }

    #[derive(tellwise::Display)]
    #[allow(dead_code)]
    enum Nothing<T> {
        /// never {1}
        Never(std::convert::Infallible, T),
    }

    // The impl repeats the parameters, so the lint is allowed around both.
    #[allow(non_camel_case_types)]
    mod named {
        /// {0}, {1}
        #[derive(tellwise::Display)]
        pub struct Named<r#T, Z, a>(pub r#T, pub Z, pub std::marker::PhantomData<a>);
    }

    let words = ["a", "b"];
    assert_prints(&[
        (&W(5), "wrapped: 5"),
        (&W("five"), "wrapped: five"),
        (&W(W('p')), "wrapped: wrapped: p"),
        (&Dbg(vec![1, 2]), "debugged: [1, 2]"),
        (&DbgWhere(Some(1)), "Some(1)"),
        (&TrailingComma { a: (), b: 'b' }, "() and b"),
        (&Ref(&1.5, "str"), "1.5 of \"str\""),
        (&Ref(&'c', &words[..]), "c of [\"a\", \"b\"]"),
        (&LifetimeWhere(&"s"), "s"),
        (&Array([1, 2], 3), "[1, 2] then 3"),
        (&ForeignBound(1, vec![2]), "1 [2]"),
        (&Turbofish(std::iter::empty::<u8>(), 'u'), "u"),
        (&Array::<_, _, 3>(['x'; 3], "y"), "['x', 'x', 'x'] then y"),
        (&Either::<u8, &str>::Left(1), "left 1"),
        (&Either::<u8, &str>::Right { value: "r" }, "right r"),
        (&named::Named(1, 2, std::marker::PhantomData::<char>), "1, 2"),
    ]);
    // A type parameter without a bound makes the impl require `Display`.
    assert_display!(W<Vec<u8>>, false);
    assert_display!(Dbg<Vec<u8>>, true);
    assert_display!(Nothing<u8>, true);
    assert_display!(Nothing<Vec<u8>>, false);
    assert_display!(Turbofish<std::iter::Empty<u8>, u8>, true);
    assert_display!(Turbofish<std::iter::Empty<u8>, Vec<u8>>, false);
    assert_display!(named::Named<u8, u8, Vec<u8>>, false);
}

// The text of `Unread` is not read, and says so in a warning, allowed here.
#[test]
#[allow(deprecated)]
fn every_form_of_struct_and_variant() {
    /// unit struct
    #[derive(tellwise::Display)]
    struct Unit;

    /// empty braces
    #[derive(tellwise::Display)]
    struct EmptyBraces {}

    /// empty parentheses
    #[derive(tellwise::Display)]
    struct EmptyParens();

    #[derive(tellwise::Display)]
    enum Shape {
        /// unit
        Unit,
        /// empty tuple
        EmptyTuple(),
        /// empty braces
        EmptyBraces {},
        /// tuple {0} {1}
        Tuple(i32, &'static str),
        /// named {line}:{column}
        Named { line: usize, column: usize },
        /// eleven {10}
        Eleven(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8),
    }

    #[derive(tellwise::Display, Clone, Copy)]
    #[allow(dead_code)]
    enum Code {
        /// ok
        Ok = 200,
        /// not found
        NotFound = 400 + 4,
        /// teapot
        Teapot = 418,
    }

    // Not read without the prefix flag: a malformed text on the enum itself
    // breaks nothing (it is a warning).
    /// first
    ///
    /// second
    #[derive(tellwise::Display)]
    #[tellwise(42)]
    enum Unread {
        /// read
        Read,
    }

    assert_prints(&[
        (&Unit, "unit struct"),
        (&EmptyBraces {}, "empty braces"),
        (&EmptyParens(), "empty parentheses"),
        (&Shape::Unit, "unit"),
        (&Shape::EmptyTuple(), "empty tuple"),
        (&Shape::EmptyBraces {}, "empty braces"),
        (&Shape::Tuple(-3, "x"), "tuple -3 x"),
        (&Shape::Named { line: 3, column: 14 }, "named 3:14"),
        (&Shape::Eleven(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "eleven 10"),
        (&Code::NotFound, "not found"),
        (&Code::Teapot, "teapot"),
        (&Unread::Read, "read"),
    ]);
    assert_eq!(Code::NotFound as i32, 404);
}

// Where a `<` opens angle brackets in a discriminant or a type, and where it
// is a comparison: the derive must see the same variants and fields as the
// compiler.
#[test]
fn discriminants_and_field_types_with_angle_brackets() {
    trait Tr {
        const C: isize;
        const N: usize;
    }
    struct Foo<A, B>(A, B);
    impl<A, B> Tr for Foo<A, B> {
        const C: isize = 3;
        const N: usize = 2;
    }
    impl<A, B> Foo<A, B> {
        const D: isize = 4;
    }
    trait Tr2<A, B> {
        const C: isize;
    }
    impl Tr2<u8, u16> for u8 {
        const C: isize = 5;
    }
    trait Pick {
        type Out;
    }
    impl<A, B> Pick for (A, B) {
        type Out = isize;
    }
    type Alias<A, B> = <(A, B) as Pick>::Out;

    #[derive(tellwise::Display, Clone, Copy)]
    #[allow(dead_code)]
    enum Discriminant {
        /// qualified path
        Qualified = <Foo<u8, u16> as Tr>::C,
        /// inherent
        Inherent = <Foo<u8, u16>>::D,
        /// generic trait
        GenericTrait = <u8 as Tr2<u8, u16>>::C,
        /// sum
        Sum = 10 + <Foo<u8, u16> as Tr>::C,
        /// negated
        Negated = -<Foo<u8, u16> as Tr>::C,
        /// cast
        Cast = 20 as Alias<u8, u16>,
        /// shifted
        Shifted = 1 << 6,
        /// compared
        Compared = if 1 < 2 && 3 > 2 { 41 } else { 0 },
        /// keyword then qualified path
        KeywordQualified = if <Foo<u8, u16> as Tr>::C == 3 { 43 } else { 0 },
        /// in a block
        Block = { let (a, b) = (1, 2); if a < b { 42 } else { 0 } },
        /// turbofish
        Turbofish = std::mem::size_of::<(u8, u16)>() as isize * 100,
        /// last
        Last = 50 as Alias<u8, u16>
    }

    /// {0:?} and {1}
    #[derive(tellwise::Display)]
    struct Lengths([u8; <Foo<u8, u16> as Tr>::N], Holder<{ 1 + 2 }, u8>);

    /// {flag}
    #[derive(tellwise::Display)]
    struct Named {
        flag: Flag<{ 2 > 1 }, [u8; 1 << 1]>,
    }

    struct Holder<const N: usize, B>(B);
    impl<const N: usize, B> Display for Holder<N, B> {
        fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
            write!(f, "holder {}", N)
        }
    }
    struct Flag<const F: bool, T>(T);
    impl<const F: bool, T> Display for Flag<F, T> {
        fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
            write!(f, "flag {}", F)
        }
    }

    let values = [
        (Discriminant::Qualified, "qualified path", 3),
        (Discriminant::Inherent, "inherent", 4),
        (Discriminant::GenericTrait, "generic trait", 5),
        (Discriminant::Sum, "sum", 13),
        (Discriminant::Negated, "negated", -3),
        (Discriminant::Cast, "cast", 20),
        (Discriminant::Shifted, "shifted", 64),
        (Discriminant::Compared, "compared", 41),
        (Discriminant::KeywordQualified, "keyword then qualified path", 43),
        (Discriminant::Block, "in a block", 42),
        (Discriminant::Turbofish, "turbofish", 400),
        (Discriminant::Last, "last", 50),
    ];
    for (value, text, discriminant) in values {
        assert_eq!((value.to_string(), value as isize), (text.to_string(), discriminant));
    }
    assert_prints(&[
        (&Lengths([1, 2], Holder(0)), "[1, 2] and holder 3"),
        (&Named { flag: Flag([0; 2]) }, "flag true"),
    ]);
}

// A list-form doc attribute (`#[doc(hidden)]`, `#[doc(alias = "..")]`) has no
// text: it neither counts as text nor ends a paragraph.
#[test]
fn list_form_doc_attributes_are_passed_over() {
    #[derive(tellwise::Display)]
    enum Signal {
        /// hang-up
        Hangup,
        /// hidden, and still printed
        #[doc(hidden)]
        Hidden,
        #[doc(alias = "int")]
        /// interrupted by
        #[doc(alias = "sigint")]
        /// {0}
        Interrupt(&'static str),
    }

    #[derive(tellwise::Display)]
    #[doc(hidden)]
    #[allow(dead_code)]
    struct OnlyHidden;

    assert_prints(&[
        (&Signal::Hangup, "hang-up"),
        (&Signal::Hidden, "hidden, and still printed"),
        (&Signal::Interrupt("user"), "interrupted by user"),
    ]);
    assert_display!(OnlyHidden, false);
}

#[test]
fn empty_enum_and_struct_without_text() {
    #[derive(tellwise::Display)]
    enum Never {}

    #[derive(tellwise::Display)]
    #[prefix_enum_doc_attributes]
    enum NeverPrefixed {}

    // Derives, and has no text, so it gets no `Display`.
    #[derive(tellwise::Display)]
    #[allow(dead_code)]
    struct Silent {
        value: u8,
    }

    #[derive(tellwise::Display)]
    #[prefix_enum_doc_attributes]
    #[allow(dead_code)]
    struct SilentTuple(u8);

    assert_display!(Never, true);
    assert_display!(NeverPrefixed, true);
    assert_display!(Silent, false);
    assert_display!(SilentTuple, false);
}

#[test]
fn prefix_puts_the_enum_text_before_every_variant() {
    /// request failed
    #[derive(tellwise::Display)]
    #[prefix_enum_doc_attributes]
    enum Request {
        /// timed out after {0}s
        Timeout(u64),
        /// refused by {host}
        Refused { host: String },
        /// cancelled
        Cancelled,
    }

    // The enum's own text names the fields of the matched variant.
    #[derive(tellwise::Display)]
    #[prefix_enum_doc_attributes]
    #[tellwise("step {0}")]
    enum Step {
        /// started
        Started(u8),
        /// done in {1} ms
        Done(u8, u32),
    }

    assert_prints(&[
        (&Request::Timeout(30), "request failed: timed out after 30s"),
        (&Request::Refused { host: "db".into() }, "request failed: refused by db"),
        (&Request::Cancelled, "request failed: cancelled"),
        (&Step::Started(1), "step 1: started"),
        (&Step::Done(2, 40), "step 2: done in 40 ms"),
    ]);
}

#[test]
fn a_failing_write_ends_the_text() {
    /// request failed
    #[derive(tellwise::Display)]
    #[prefix_enum_doc_attributes]
    enum Request {
        /// timed out
        Timeout,
    }

    // Refuses one piece of text and keeps the rest.
    struct Refuse<'a> {
        piece: &'a str,
        out: String,
    }
    impl fmt::Write for Refuse<'_> {
        fn write_str(&mut self, s: &str) -> fmt::Result {
            if s == self.piece {
                return Err(fmt::Error);
            }
            self.out.push_str(s);
            Ok(())
        }
    }

    for (piece, written) in [
        ("request failed", ""),
        (": ", "request failed"),
        ("timed out", "request failed: "),
    ] {
        let mut sink = Refuse { piece, out: String::new() };
        assert!(write!(sink, "{}", Request::Timeout).is_err(), "refusing {:?}", piece);
        assert_eq!(sink.out, written, "refusing {:?}", piece);
    }
}

#[test]
fn ignore_extra_doc_attributes_keeps_the_first_paragraph() {
    /// The first paragraph,
    /// on two lines.
    ///
    /// The second paragraph.
    #[derive(tellwise::Display)]
    #[ignore_extra_doc_attributes]
    struct Essay;

    // Nothing after the break is read, not even a malformed doc attribute.
    /// kept
    ///
    #[doc(hidden)]
    #[derive(tellwise::Display)]
    #[ignore_extra_doc_attributes]
    struct Hidden;

    ///
    /// after an empty first line
    #[derive(tellwise::Display)]
    #[ignore_extra_doc_attributes]
    struct EmptyFirst;

    #[derive(tellwise::Display)]
    #[ignore_extra_doc_attributes]
    enum Notes {
        /// short
        ///
        /// long explanation
        Short,
        /// {0} items
        ///
        /// more about {1}
        Items(u8, u8),
    }

    /// failed
    ///
    /// at length
    #[derive(tellwise::Display)]
    #[ignore_extra_doc_attributes]
    #[prefix_enum_doc_attributes]
    enum Both {
        /// why
        ///
        /// more
        Why,
    }

    assert_prints(&[
        (&Essay, "The first paragraph, on two lines."),
        (&Hidden, "kept"),
        (&EmptyFirst, ""),
        (&Notes::Short, "short"),
        (&Notes::Items(3, 4), "3 items"),
        (&Both::Why, "failed: why"),
    ]);
}

#[test]
fn names_of_values_in_scope_and_of_raw_fields() {
    const LIMIT: usize = 42;
    static UNIT: &str = "bytes";

    // A const parameter, and names that start with an uppercase letter,
    // name values in scope, with a format spec too; a count may be one of them.
    /// holds {N} {UNIT} ({N:}), at most [{LIMIT:>5}] [{LIMIT}] [{x:>N$}]
    #[derive(tellwise::Display)]
    struct Buffer<const N: usize> {
        x: u8,
    }

    // `{type}` and `{r#type}` both name the field declared `r#type`.
    /// of type {type}, {r#type:?} and {r#fn}
    #[derive(tellwise::Display)]
    struct Token {
        r#type: &'static str,
        r#fn: u8,
    }

    /// {café} at {naïve:?}
    #[derive(tellwise::Display)]
    struct Unicode {
        café: &'static str,
        naïve: u8,
    }

    // Counts are `usize` fields, by name or, in a tuple, by position.
    /// [{x:>width$}] [{y:.prec$}] [{x:^width$.prec$}]
    #[derive(tellwise::Display)]
    struct Counted {
        x: &'static str,
        y: f64,
        width: usize,
        prec: usize,
    }

    #[derive(tellwise::Display)]
    #[tellwise("[{0:>1$}] [{2:.1$}]")]
    struct CountedTuple(&'static str, usize, f64);

    #[derive(tellwise::Display)]
    enum Limits {
        /// over {LIMIT:>4} by {0:<N$}|
        Over(u8),
    }
    const N: usize = 3;

    assert_prints(&[
        (&Buffer::<16> { x: 7 }, "holds 16 bytes (16), at most [   42] [42] [               7]"),
        (&Token { r#type: "ident", r#fn: 1 }, "of type ident, \"ident\" and 1"),
        (&Unicode { café: "au lait", naïve: 2 }, "au lait at 2"),
        (&Counted { x: "ab", y: 1.23456, width: 6, prec: 2 }, "[    ab] [1.23] [  ab  ]"),
        (&CountedTuple("ab", 4, 2.5), "[  ab] [2.5000]"),
        (&Limits::Over(1), "over   42 by 1  |"),
    ]);
}

#[test]
fn a_field_named_many_times_is_passed_once() {
    /// {a}{b}{a}{a:?}{a:>3}{b}{a:?}{a}
    #[derive(tellwise::Display)]
    struct Repeated {
        a: &'static str,
        b: u8,
    }

    #[derive(tellwise::Display)]
    enum E {
        /// {0}-{0}-{0:?}-{1}-{0}
        Pair(&'static str, u8),
    }

    assert_prints(&[
        (&Repeated { a: "x", b: 2 }, "x2x\"x\"  x2\"x\"x"),
        (&E::Pair("p", 9), "p-p-\"p\"-9-p"),
    ]);
}

#[test]
fn paths_print_with_their_format_spec() {
    // A format spec without a trait prints a path through its display, so that
    // padding applies as it does to text.
    /// [{path:>10}] [{buf:<8}] [{path:?}]
    #[derive(tellwise::Display)]
    struct Paths<'a> {
        path: &'a Path,
        buf: PathBuf,
    }

    assert_prints(&[(
        &Paths { path: Path::new("a/b"), buf: PathBuf::from("/tmp") },
        "[       a/b] [/tmp    ] [\"a/b\"]",
    )]);
}

#[test]
fn raw_identifiers_keep_their_meaning() {
    // A field `r#name` is the field `name`; `r#type` is bound as a raw
    // identifier.
    /// {name} of {count}
    #[derive(tellwise::Display)]
    #[allow(non_camel_case_types)]
    struct r#loop {
        r#name: &'static str,
        r#type: u8,
        count: u8,
    }

    #[derive(tellwise::Display)]
    #[allow(non_camel_case_types)]
    enum r#enum {
        /// match {value}
        r#match { r#type: u8, r#value: u8 },
        /// struct {0}
        r#struct(u8),
    }

    assert_prints(&[
        (&r#loop { r#name: "x", r#type: 0, count: 2 }, "x of 2"),
        (&r#enum::r#match { r#type: 1, value: 2 }, "match 2"),
        (&r#enum::r#struct(3), "struct 3"),
    ]);
}

#[test]
fn a_field_named_formatter_is_an_ordinary_field() {
    /// formatter {formatter}
    #[derive(tellwise::Display)]
    struct Named {
        formatter: &'static str,
    }

    /// something else: {other}
    #[derive(tellwise::Display)]
    struct Unnamed {
        formatter: u8,
        other: u8,
    }

    #[derive(tellwise::Display)]
    enum Variant {
        /// {formatter:?}
        Named { formatter: char },
        /// ignored
        Ignored {
            formatter: u8,
        },
    }

    assert_prints(&[
        (&Named { formatter: "pretty" }, "formatter pretty"),
        (&Unnamed { formatter: 1, other: 2 }, "something else: 2"),
        (&Variant::Named { formatter: 'f' }, "'f'"),
        (&Variant::Ignored { formatter: 0 }, "ignored"),
    ]);
}

// A type made by a macro: the doc text is part of the macro's own body, so
// its field names resolve to the bindings the derive makes there.
macro_rules! define_error {
    ($name:ident) => {
        /// {1} went wrong at {0}
        #[derive(tellwise::Display)]
        struct $name(u32, &'static str);
    };
}
define_error!(MadeByMacro);

macro_rules! define_with_text {
    ($name:ident, $text:literal, $field:ident) => {
        #[doc = $text]
        #[derive(tellwise::Display)]
        struct $name {
            $field: u32,
        }
    };
}
define_with_text!(TextFromCaller, "count {count}", count);

#[test]
fn types_defined_inside_macro_expansions() {
    assert_prints(&[
        (&MadeByMacro(7, "parsing"), "parsing went wrong at 7"),
        (&TextFromCaller { count: 3 }, "count 3"),
    ]);
}

mod two_in_one_module {
    /// first {0}
    #[derive(tellwise::Display)]
    pub struct First(pub u8);

    #[derive(tellwise::Display)]
    pub enum Second {
        /// second
        Only,
    }
}

#[test]
fn two_derives_in_one_module_coexist() {
    use two_in_one_module::{First, Second};
    assert_prints(&[(&First(1), "first 1"), (&Second::Only, "second")]);
}
