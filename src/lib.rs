//! `#[derive(tellwise::Display)]` writes the `Display` implementation of a
//! struct or an enum from its doc comments, so that the text that documents
//! a type, an error most often, is also the text that it prints.
//!
//! ```rust
//! use std::path::PathBuf;
//!
//! #[derive(Debug, tellwise::Display)]
//! pub enum LoadError {
//!     /// could not read {path}
//!     Read { path: PathBuf },
//!     /// line {line}: expected {expected:?}, found {found:?}
//!     Syntax { line: usize, expected: char, found: char },
//!     /// the file is empty
//!     Empty,
//! }
//!
//! /// request {0} failed after {1} attempts
//! #[derive(tellwise::Display)]
//! pub struct RequestFailed(u64, u32);
//!
//! let read = LoadError::Read { path: PathBuf::from("/etc/app.toml") };
//! assert_eq!(read.to_string(), "could not read /etc/app.toml");
//! let syntax = LoadError::Syntax { line: 3, expected: '=', found: ';' };
//! assert_eq!(syntax.to_string(), "line 3: expected '=', found ';'");
//! assert_eq!(LoadError::Empty.to_string(), "the file is empty");
//! assert_eq!(RequestFailed(7, 3).to_string(), "request 7 failed after 3 attempts");
//! ```
//!
//! The derive itself lives in `tellwise-derive`, which this crate re-exports
//! and which has no dependencies. Its core is C++17, compiled by `cargo
//! build` with the system's C++ compiler: `CXX` if set, else `cl.exe` for
//! MSVC targets and `c++` elsewhere (the README's "Platforms" has the rest).
//!
//! # Where the text comes from
//!
//! A struct takes its text from its own attributes; an enum takes one text
//! per variant from the variant's attributes, and the generated `fmt` matches
//! on the value. There are two sources, and the first one present wins:
//!
//! 1. `#[tellwise("...")]`: the string literal, exactly as written (spaces,
//!    escapes and `*` included). The doc comments are then not read at all,
//!    so they stay free to document the type for its users. Any delimiter
//!    works (`#[tellwise["..."]]`, `#[tellwise{"..."}]`), raw strings too;
//!    only the first `tellwise` attribute counts (a second one is a
//!    warning: see "Texts where they are not read").
//! 2. The doc comments. Each line is trimmed of white space and of a leading
//!    run of `*`; the lines of a `///` comment are joined with one space, and
//!    the lines inside one `/** */` block keep their line breaks.
//!
//! ```rust
//! /// Could not
//! /// connect to {host}
//! #[derive(tellwise::Display)]
//! struct Unreachable {
//!     host: String,
//! }
//!
//! /**
//!  * first line
//!  * second line
//!  */
//! #[derive(tellwise::Display)]
//! struct TwoLines;
//!
//! /// This text documents the type; the attribute's text is printed.
//! #[derive(tellwise::Display)]
//! #[tellwise("  out of memory  ")]
//! struct OutOfMemory;
//!
//! let unreachable = Unreachable { host: "db.local".to_string() };
//! assert_eq!(unreachable.to_string(), "Could not connect to db.local");
//! assert_eq!(TwoLines.to_string(), "first line\nsecond line");
//! assert_eq!(OutOfMemory.to_string(), "  out of memory  ");
//! ```
//!
//! A struct that has neither gets no `Display` implementation at all, so the
//! derive may stay on it while you write one by hand:
//!
//! ```rust
//! use std::fmt;
//!
//! #[derive(tellwise::Display)]
//! struct Custom(Vec<u8>);
//!
//! impl fmt::Display for Custom {
//!     fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
//!         write!(f, "{} bytes", self.0.len())
//!     }
//! }
//!
//! assert_eq!(Custom(vec![1, 2]).to_string(), "2 bytes");
//! ```
//!
//! # Naming fields
//!
//! The text is a format string of the standard formatting macros in which
//! fields are named directly: `{name}` prints the field `name` of the struct
//! or of the matched variant, and `{0}`, `{1}`, … print its unnamed fields.
//! Either may carry a format spec: `{name:?}`, `{0:>8}`, `{ratio:.2}`,
//! `{id:#x}`. A field named without a trait letter (`{name}`, `{0:>8}`) is
//! printed with `Display`; one with a trait letter (`?`, `x`, `e`, …) uses
//! that trait. `{{` and `}}` print a brace, and a field may be named any
//! number of times.
//!
//! ```rust
//! /// [{id:>6}] {name:?} {{as of}} {ratio:.2}, again {id}
//! #[derive(tellwise::Display)]
//! struct Row {
//!     id: u32,
//!     name: String,
//!     ratio: f64,
//! }
//!
//! #[derive(tellwise::Display)]
//! enum Event {
//!     /// logged in from {0} on port {1:#x}
//!     Login(String, u16),
//!     /// {count} new messages
//!     Inbox { count: usize },
//! }
//!
//! let row = Row { id: 42, name: "disk".to_string(), ratio: 0.5 };
//! assert_eq!(row.to_string(), "[    42] \"disk\" {as of} 0.50, again 42");
//! let login = Event::Login("10.0.0.1".to_string(), 255);
//! assert_eq!(login.to_string(), "logged in from 10.0.0.1 on port 0xff");
//! assert_eq!(Event::Inbox { count: 2 }.to_string(), "2 new messages");
//! ```
//!
//! A name is the language's identifier (`{café}` names the field `café`),
//! and a field declared with a raw identifier, such as `r#type`, is named
//! `{type}` or `{r#type}`. A count in a format spec is a `usize` field, by name
//! (`{x:>width$}`) or, in a tuple, by position (`{0:>1$}`). A const
//! parameter of the item (`{N}`) and a name that starts with an uppercase
//! letter (`{LIMIT}`: a constant or a static, by the language's naming
//! rule) print that value in scope. Every other placeholder must name a
//! field: a lowercase name that is no field, a `{}` or a `{:?}` is a compile
//! error at the line of the text that holds it (see "When it does not
//! compile").
//!
//! ```rust
//! const LIMIT: usize = 64;
//!
//! /// {type}: {len} of {LIMIT} bytes, at most {N} times, [{name:>width$}]
//! #[derive(tellwise::Display)]
//! struct Buffer<const N: usize> {
//!     r#type: &'static str,
//!     len: usize,
//!     name: &'static str,
//!     width: usize,
//! }
//!
//! let buffer = Buffer::<2> { r#type: "ring", len: 3, name: "rx", width: 4 };
//! assert_eq!(buffer.to_string(), "ring: 3 of 64 bytes, at most 2 times, [  rx]");
//! ```
//!
//! ## Paths and strings
//!
//! `std::path::Path` and `std::path::PathBuf` have no `Display` of their own;
//! named without a trait letter (`{path}`, `{path:>10}`) they print through
//! `display()`, padded as any other text (with the `std` feature, on by
//! default: see [`no_std` crates](#no_std-crates)). `String`, `&str` and
//! every other type that implements `Display` print as themselves.
//!
//! ```rust
//! use std::path::{Path, PathBuf};
//!
//! #[derive(tellwise::Display)]
//! enum FileError<'a> {
//!     /// [{path:>8}] does not exist
//!     Missing { path: PathBuf },
//!     /// {0} cannot be written by {1} (quoted: {0:?})
//!     ReadOnly(&'a Path, &'a str),
//! }
//!
//! let missing = FileError::Missing { path: PathBuf::from("/tmp/x") };
//! assert_eq!(missing.to_string(), "[  /tmp/x] does not exist");
//! let read_only = FileError::ReadOnly(Path::new("/etc"), "bob");
//! assert_eq!(read_only.to_string(), "/etc cannot be written by bob (quoted: \"/etc\")");
//! ```
//!
//! # Generic types
//!
//! Every type parameter that has no trait bound, neither where it is declared
//! nor in the where clause, gets a `Display` bound in the implementation, so
//! a field of that type can be named in the text. A parameter that has any
//! trait bound gets nothing: add `Display` (or what the text needs) to its
//! bounds yourself. Bounds that only name lifetimes (`T: 'a`) do not count as
//! trait bounds. Lifetimes, const parameters, defaults and where clauses are
//! carried over as written.
//!
//! ```rust
//! use std::fmt::{Debug, Display};
//!
//! /// wrapped: {0}
//! #[derive(tellwise::Display)]
//! struct W<T>(T);
//!
//! /// {items:?} (at most {limit})
//! #[derive(tellwise::Display)]
//! struct Batch<'a, T: Debug, L = usize, const N: usize = 2>
//! where
//!     L: Copy + Display,
//! {
//!     items: &'a [T; N],
//!     limit: L,
//! }
//!
//! assert_eq!(W(5).to_string(), "wrapped: 5");
//! // `T` needs only `Debug` here, so a `Vec` will do.
//! let batch = Batch { items: &[vec![1], vec![]], limit: 3 };
//! assert_eq!(batch.to_string(), "[[1], []] (at most 3)");
//! ```
//!
//! Without `Display` among the bounds of `L`, the text could not print
//! `limit`:
//!
//! ```rust,compile_fail
//! /// at most {limit}
//! #[derive(tellwise::Display)]
//! struct Limit<L: Copy> {
//!     limit: L,
//! }
//! ```
//!
//! # Enums
//!
//! Every variant of an enum needs a text of its own: the derive fails when
//! no variant has one, and otherwise at each variant without. An enum
//! without variants derives an implementation that can never run.
//! Discriminants are allowed. The enum's own doc comment documents the type
//! and is not read, unless the next attribute asks for it.
//!
//! ## `#[prefix_enum_doc_attributes]`
//!
//! On an enum, puts the enum's own text, then `": "`, before the text of
//! every variant. The enum's text may name the fields of the matched variant,
//! as `{0}` for instance, when every variant has them.
//!
//! ```rust
//! /// request failed
//! #[derive(tellwise::Display)]
//! #[prefix_enum_doc_attributes]
//! enum Request {
//!     /// timed out after {0} s
//!     Timeout(u64),
//!     /// refused
//!     Refused,
//! }
//!
//! assert_eq!(Request::Timeout(30).to_string(), "request failed: timed out after 30 s");
//! assert_eq!(Request::Refused.to_string(), "request failed: refused");
//! ```
//!
//! ## `#[ignore_extra_doc_attributes]`
//!
//! A doc comment with an empty line in it is rejected, because a paragraph
//! break usually starts a longer explanation that does not belong in a
//! message of one line. With this attribute on the type, only the text up to
//! the first empty line is used. On an enum it governs every variant; on a
//! variant it has no effect.
//!
//! ```rust
//! #[derive(tellwise::Display)]
//! #[ignore_extra_doc_attributes]
//! enum Quota {
//!     /// quota of {0} bytes exceeded
//!     ///
//!     /// The quota is set by the administrator and can be raised on request.
//!     Exceeded(u64),
//! }
//!
//! assert_eq!(Quota::Exceeded(512).to_string(), "quota of 512 bytes exceeded");
//! ```
//!
//! # When it does not compile
//!
//! Mistakes in a text or a type are compile errors at the place named: the
//! doc comment line that holds the mistake (a `/** */` block as a whole),
//! the `#[tellwise("...")]` text, the variant or the item. The derive's own
//! messages come first below, then the texts that cannot be read, then the
//! compiler's errors that a text most often leads to.
//!
//! ## The derive's errors
//!
//! | Message | Cause | Fix |
//! |---|---|---|
//! | `` `{nmae}` names no field of struct `S`; did you mean `{name}`? `` | The text names no field of the struct or of the matched variant, and one field is a near miss. | Write the field's name. |
//! | `` `{user}` names no field of struct `S`; its fields are `{id}` and `{name}` `` (or `which has no fields`) | The text names no field, and none is close. | Name one of the fields listed. |
//! | `` `{2}` names no field of struct `Pair`, which has 2 fields, `{0}` and `{1}` `` | A position past the last unnamed field; positions count from 0. | Use a position the message lists. |
//! | `` `{0}` names no field of struct `S`: its fields have names, so write `{id}` or `{name}` `` | A position on a struct or variant whose fields have names. | Name the field. |
//! | `` `{code}` names no field of struct `Code`: its fields have no names, so write their positions, `{0}` `` | A name on a tuple struct or variant. | Write the field's position. |
//! | `` `{01}` names no field of struct `S`; write `{1}`, without the leading zeros `` | A position written with leading zeros. | Drop the zeros. |
//! | `` `{user}` names no field of variant `E::B`, whose fields are `{id}`; `user` is a field of `E::A` `` | In an enum, a variant's text (or the enum's own text, checked in every arm) names a field that this variant lacks. | Name a field of this variant, or move the text to the variant that has it. |
//! | `` `{name` is not closed: the text ends inside the placeholder; write `{name}`, or `{{` for a literal `{` `` (or `` `{` at the end of the text opens a placeholder that is not closed; ... ``) | The text ends inside a placeholder. | Close it, or write `{{` for a literal brace. |
//! | `` `{name and more` is no placeholder: after `name` comes `a`, where `}` or a format spec after `:` must; ... ``, `` `{-}` is no placeholder: ... ``, `` `{ name }` has white space before its name, ...; write `{name}` `` | A placeholder that the formatting macros cannot read: something after the name, no name after `{`, or white space before the name. | Write the placeholder as the message shows, or `{{` for a literal brace. |
//! | `` `}` closes no placeholder (in `hello name}`); write `}}` for a literal `}` `` | A `}` without its `{`. | Write `}}`, or open the placeholder. |
//! | `` `{x:##}` has a format spec that cannot be read at `#`; a format spec is `[[fill]align][sign][#][0][width][.precision][trait]`, ... `` (for `{x:?#}`: `` ..., where the `#` goes before the trait, as in `{x:#?}` ``) | The format spec after `:` is out of order or holds something no format spec holds. | Write the format spec in that order, as in `{x:>8}` or `{x:#?}`. |
//! | `` `{}` names no field of struct `S`: write the field inside the braces, as in `{name}`, or `{{}}` for literal braces; its fields are `{name}` and `{id}` `` | A placeholder without a name or position (`{}`, `{:?}`). | Name the field inside the braces. |
//! | `` `{items[0]}` is no placeholder: a text cannot index into a field; ... `` | An index in a placeholder. | Name the field alone, or write the implementation by hand. |
//! | `` `{x:>width$}` takes its width from `width`, which names no field of struct `S`; its fields are `{x}` `` (or `takes its precision`) | A count named in a format spec is no field of the struct or variant. | Take the count from a `usize` field, or write the number. |
//! | `` `{x:>1$}` takes its width from position 1, but the fields of struct `S` have names; take it from a `usize` field by name, ... `` | A count by position where the fields have names. | Name the count's field: `{x:>width$}`. |
//! | `` `{x:>w$}` takes its width from `w`, a `u32`; a count must be a `usize` field: declare it `w: usize` `` | A count's field is declared with another integer type. | Declare the field `usize`. |
//! | `` `{x:.*}` takes its precision from an argument before the value (`.*`), which a text cannot pass; ... `` | The precision `.*`, which takes an argument of its own. | Write the precision, or take it from a `usize` field: `{x:.precision$}`. |
//! | `` `{self}` would print the value with this same Display implementation and recurse forever; name its fields instead, such as `{0}` or `{name}` `` | The text prints the value itself through `Display`: `{self}`, `{self:}`, `{self:>8}` and every other format spec without a trait. | Name the fields to print; `{self:?}` prints the value with `Debug`. |
//! | `` `{ratio:.2f}` asks for the format trait `f`, which does not exist; write `{ratio:.2}` for Display, `{ratio:.2?}` for Debug, ... `` | A format spec ends in a trait name that the formatting macros do not know; the advice keeps the rest of the format spec. | Use the format spec without the trait, with `?`, or with one of `x`, `X`, `o`, `b`, `e`, `E`, `p`. |
//! | `` `{self.name}` is no placeholder: a text names the fields directly, as in `{name}` `` | A field access in a placeholder (`{self.name}`, `{x.y}`). | Name the field itself. |
//! | `Unions are not supported` (at the whole union) | The derive is on a union. | Implement `Display` by hand. |
//! | `Missing doc comments` (at the enum's own text, else at the whole enum) | No variant of the enum has a doc comment or `#[tellwise]`. The enum's own text, which is read only with `#[prefix_enum_doc_attributes]`, does not count; the note says so. | Document every variant. |
//! | `missing doc comment` (at the variant, or at a text on one of its fields) | Some variants have a text, this one has none; each such variant is reported. A doc comment or `#[tellwise]` on a field documents the field: the note names it, as in ``this text is on the field `path` of `Read`, where tellwise does not read it: move it above `Read` ``. | Document the variant. |
//!
//! Every mistake of these kinds is reported, each at its own line, in every
//! text of the type. Whatever fails (these mistakes, a text that cannot be
//! read, a variant without text, a union), the type still gets a `Display`
//! implementation, one that writes nothing, so that its uses add no errors
//! of their own.
//!
//! Every placeholder of every text is read as the formatting macros read
//! it. In a `#[tellwise("...")]` text, where the compiler can point inside
//! the literal, a text with a mistake that it reports (a brace not closed or
//! not opened, a format spec it cannot read, `{}`, `.*`, a count that names no
//! field) is left to it as written (below); a field access, an unknown
//! trait and `?#` stay the derive's errors there, since the compiler would
//! offer fixes that rewrite the text. In a text of several lines (a `/** */`
//! block), the message quotes the line that holds the mistake.
//!
//! ```rust,compile_fail
//! /// hello,
//! /// {nmae}
//! #[derive(tellwise::Display)]
//! struct Greeting {
//!     name: String,
//! }
//! ```
//!
//! ```rust,compile_fail
//! /// {0} and {1}
//! #[derive(tellwise::Display)]
//! struct Single(u8);
//! ```
//!
//! ```rust,compile_fail
//! #[derive(tellwise::Display)]
//! enum Login {
//!     /// {user} logged in
//!     Success { user: String },
//!     /// {user} failed
//!     Failure { attempts: u32 },
//! }
//! ```
//!
//! ```rust,compile_fail
//! /// me: {self:>8}
//! #[derive(tellwise::Display)]
//! struct Recursive;
//! ```
//!
//! ```rust,compile_fail
//! /// value {x:Q}
//! #[derive(tellwise::Display)]
//! struct Strange {
//!     x: u8,
//! }
//! ```
//!
//! ```rust,compile_fail
//! #[derive(tellwise::Display)]
//! union Bits {
//!     whole: u32,
//! }
//! ```
//!
//! ```rust,compile_fail
//! #[derive(tellwise::Display)]
//! enum Signal {
//!     /// hang-up
//!     Hangup,
//!     Interrupt,
//! }
//! ```
//!
//! ## Texts that cannot be read
//!
//! Some texts are rejected before their placeholders are read. Each is a
//! compile error at the token that shows it, with the message below and,
//! where the message does not say how to fix it, a `note:` line under it.
//! The other texts of the type are still read and checked, and their
//! mistakes are reported too.
//!
//! | Message | Cause | Fix |
//! |---|---|---|
//! | `#[tellwise("foo")] must contain string arguments: Error("...")` (at the token that is wrong) | The first `#[tellwise]` is not one string literal; the inner message says what was found: `expected attribute arguments in parentheses: #[tellwise(...)]` for `#[tellwise]`, `expected parentheses: #[tellwise(...)]` for `#[tellwise = "..."]`, `unexpected end of input, expected string literal` for `#[tellwise()]`, `expected string literal` for anything else, `unexpected token` for more than one token. The note names the fix, such as `` write `#[tellwise("a text")]` `` for `#[tellwise = "a text"]`. | Write `#[tellwise("text")]`. |
//! | `not implemented` (at the attribute) | A doc attribute that is read has no string value: `#[doc]`, or `#[doc = ...]` with something else than a string literal, such as `concat!(...)` or `include_str!(...)`, which the derive cannot expand; the note says so. List forms such as `#[doc(hidden)]`, `#[doc(alias = "...")]` and `#[doc(cfg(...))]` carry no text and are passed over: they are no text of their own, and they end no paragraph. | Write `#[doc = "..."]`, or give the text with `#[tellwise("...")]`, which leaves the doc attributes unread. |
//! | `Paragraph breaks in multi-line doc comments are disabled by default by tellwise. Please consider using block doc comments (/** */) or adding the #[ignore_extra_doc_attributes] attribute to your type next to the derive` (at the empty line) | An empty doc line. The text before it is still checked. On a variant that carries `#[ignore_extra_doc_attributes]` itself, the note says that the flag counts on the enum only. | Remove it, use one `/** */` block, or add `#[ignore_extra_doc_attributes]` to the type. |
//! | `Missing doc comment on enum with #[prefix_enum_doc_attributes]. Please remove the attribute or add a doc comment to the enum itself.` (at the attribute) | The enum asks for its text as a prefix but has none. | Document the enum, or remove the attribute. |
//! | `tellwise: internal error: ...` (at the derive) | A fault of tellwise itself. | Please report it, with the type that caused it. |
//!
//! These are compile errors like the others, whether the derive is built
//! with `panic = "abort"` or not.
//!
//! ```rust,compile_fail
//! /// first paragraph
//! ///
//! /// second paragraph
//! #[derive(tellwise::Display)]
//! struct Essay;
//! ```
//!
//! ```rust,compile_fail
//! #[derive(tellwise::Display)]
//! #[tellwise(text)]
//! struct Unquoted;
//! ```
//!
//! ## Texts where they are not read
//!
//! A text that tellwise does not read where it is written, in a type that
//! otherwise derives, is a warning at the attribute (the compiler shows it
//! as the use of a deprecated constant, `` use of deprecated constant
//! `_::unread_text` ``, with the message below, and `#[allow(deprecated)]`
//! over the module silences it):
//!
//! | Message | Cause | Fix |
//! |---|---|---|
//! | ``this `#[tellwise("...")]` is on the field `name`, where tellwise does not read it: the text of the struct `S` goes above `struct S` `` | A `#[tellwise]` on a field. (A doc comment on a field documents the field, and is no mistake.) | Move the text above the struct or variant. |
//! | ``only the first `#[tellwise("...")]` of the struct `S` is read, not this second one: remove it, or join the two texts`` | Two `#[tellwise]` texts on one struct or variant. | Keep one. |
//! | ``the `#[tellwise("...")]` of the enum `E` is read only with `#[prefix_enum_doc_attributes]`, which prints it before the text of every variant: add the flag, or remove the text`` | A `#[tellwise]` on an enum without the prefix flag. | Add the flag, or remove the text. |
//! | `` `#[tellwise(crate = ...)]` is read on the type only: move it above `enum E` `` (the constant is `_::unread_option`) | The crate option on a variant or a field. | Move it above the type. |
//!
//! ## The compiler's errors about a text
//!
//! What tellwise does not rewrite, and what a rewritten text asks of the
//! fields' types, the compiler checks in the generated `write!` call; it
//! reports at the line of the text, or inside a `#[tellwise("...")]` text
//! that was left as written.
//!
//! | Compiler's message | Cause | Fix |
//! |---|---|---|
//! | `` invalid format string: expected `}` but string was terminated ``, `` invalid format string: unmatched `}` found ``, `` invalid format string: expected `}`, found ... `` | In a `#[tellwise("...")]` text only (in a doc comment these are the derive's errors above): a `{` without its `}`, a lone `}`, or a placeholder the macros cannot read; the caret points at the character. | Close the placeholder, or double the brace for a literal one. |
//! | `1 positional argument in format string, but no arguments were given` | In a `#[tellwise("...")]` text, a `{}` or `{:?}`. | Name the field: `{name}`, `{0:?}`. |
//! | `` cannot find value `width` in this scope `` | In a `#[tellwise("...")]` text, a count named in a format spec (`{x:>width$}`) that is no field; or, in any text, a name that starts with an uppercase letter (`{LIMIT}`), which names a constant or static in scope, or a const parameter of the item, and is not there. | Name a field, or a value in scope. |
//! | `invalid reference to positional argument 1 (no arguments were given)` | In a `#[tellwise("...")]` text of a type whose fields have names, a count by position (`{x:>1$}`). (In a tuple struct or variant, a count by position names that field.) | Name the count's field instead: `{x:>width$}`. |
//! | A field that cannot be printed, such as `` the method `__tellwise_display` exists for reference `&Vec<u8>`, but its trait bounds were not satisfied `` | A field named without a trait letter must implement `Display` (or be a `Path` or `PathBuf`); the note names the unmet bound, such as `Vec<u8>: std::fmt::Display`. The error is the same however many types of the crate derive. | Name it with a format spec that its type has (`{field:?}`), or give it a type that prints. |
//! | `` `T` doesn't implement `std::fmt::Display` `` | A field whose type is a type parameter with bounds of its own, none of them `Display` (`W<T: Debug>(T)` with `{0}`). | Add `Display` to the parameter's bounds, as the compiler suggests, or name the field with a format spec that the bounds give (`{0:?}`). |
//! | `` cannot find `tellwise` in the crate root `` (or `` failed to resolve ``) at the derive | The crate reaches tellwise through another crate's re-export, so `::tellwise` names nothing. | Add `#[tellwise(crate = path::to::tellwise)]` to the type (see "Where the derive finds tellwise"). |
//! | `` `T` doesn't implement `Debug` `` (or another trait) | A format spec asks for a trait the field's type lacks; a type parameter with bounds of its own gets no `Display` bound from tellwise (see "Generic types"). | Add the trait to the type, or the bound to the parameter. |
//!
//! ```rust,compile_fail,E0599
//! /// values: {values}
//! #[derive(tellwise::Display)]
//! struct Values {
//!     values: Vec<u8>,
//! }
//! ```
//!
//! ```rust,compile_fail
//! #[derive(tellwise::Display)]
//! #[tellwise("unclosed {name")]
//! struct Unclosed {
//!     name: String,
//! }
//! ```
//!
//! # The generated code
//!
//! The implementation is placed in an anonymous `const _: () = { ... };`
//! block, so nothing it declares is visible to your code and the derive can
//! be used on any number of types in one module. The block imports, without
//! a name, two small helper traits that tell paths from other fields; they
//! are declared once, in this crate, so a crate with many derives pays for
//! them once. It names standard items and macros
//! by absolute paths (`::core::fmt::Display`, `::core::write!`), so your own
//! items called `Display`, `fmt`, `core` or `std`, your own `write!` macro
//! and `#![no_implicit_prelude]` do not disturb it, and a field called
//! `formatter` is an ordinary field. The implementation is marked
//! `#[automatically_derived]`, and naming a `#[deprecated]` type, variant or
//! field in it does not warn. Types made by your own `macro_rules!` macros
//! derive too, wherever their text and their fields are written: in the
//! macro or by its caller.
//!
//! ## Where the derive finds tellwise
//!
//! The generated code names this crate's helpers through `::tellwise`. A
//! crate whose manifest renames the dependency (`errs = { package =
//! "tellwise", version = "0.1" }`, then `#[derive(errs::Display)]`) needs
//! nothing more: the derive reads the crate's `Cargo.toml` once and names
//! the helpers through `::errs`. A crate that reaches tellwise another way,
//! through another crate's re-export for instance, names the path on each
//! type, as a path or as a string (here `errors` stands for the crate that
//! re-exports tellwise):
//!
//! ```rust
//! mod errors {
//!     pub extern crate tellwise;
//! }
//!
//! /// disk full
//! #[derive(errors::tellwise::Display)]
//! #[tellwise(crate = errors::tellwise)]
//! struct DiskFull;
//!
//! assert_eq!(DiskFull.to_string(), "disk full");
//! ```
//!
//! Without it the compiler reports that it cannot find `tellwise`, at the
//! derive. `#[tellwise(crate = ...)]` is an option, not a text: the type's
//! text still comes from its doc comments or from another `#[tellwise("...")]`.
//!
//! # `no_std` crates
//!
//! The `std` feature, on by default, lets `Path` and `PathBuf` fields print
//! through `display()`, and so tellwise needs the `std` crate: a
//! `#![no_std]` crate can then use the derive only on targets that have
//! `std`. Without the feature tellwise, and the code it generates, need only
//! `core`:
//!
//! ```toml
//! [dependencies]
//! tellwise = { version = "0.1", default-features = false }
//! ```
//!
//! Everything else works as before. A `Path` field named without a trait
//! letter is then a type without `Display`, like any other: name it with
//! `{path:?}`, or implement `Display` by hand.
//!
//! Cargo turns a feature on for every user of a crate once any one user asks
//! for it: if any crate in the build depends on tellwise with its default
//! features, or enables `std`, tellwise is built with `std` for all of them.
//! A build for a target without `std` needs each crate that depends on
//! tellwise to say `default-features = false`.

#![no_std]

#[cfg(feature = "std")]
extern crate std;

/// Derives `Display` from the doc comments or from `#[tellwise("...")]`, as
/// in this enum, whose variants show both forms:
///
/// ```rust
/// #[derive(Debug, tellwise::Display)]
/// pub enum LoadError {
///     /// could not read {path}: {reason}
///     Read { path: std::path::PathBuf, reason: String },
///     #[tellwise("line {0}: expected {1:?}")]
///     Syntax(usize, char),
/// }
///
/// let read = LoadError::Read { path: "app.toml".into(), reason: "denied".to_string() };
/// assert_eq!(read.to_string(), "could not read app.toml: denied");
/// assert_eq!(LoadError::Syntax(3, '=').to_string(), "line 3: expected '='");
/// ```
#[doc(inline)]
pub use tellwise_derive::Display;

// What the generated code uses. Every expansion imports these traits,
// anonymously, in its own `const _` block; they are declared here once, so
// that a crate's many derives share them.
#[doc(hidden)]
pub mod __private {
    /// `binding.__tellwise_display()` for a field `binding: &F`: paths print
    /// through `display()` (the method of `PathToTellwise`, found first, at
    /// `&F`), and every other `F: Display` as itself (this one, at `&&F`).
    pub trait DisplayToTellwise {
        fn __tellwise_display(&self) -> Self;
    }

    impl<T: core::fmt::Display + ?Sized> DisplayToTellwise for &T {
        fn __tellwise_display(&self) -> Self {
            self
        }
    }

    /// The path half of the lookup above. Without `std` there are no paths,
    /// and the trait has no method: the generated code imports it all the
    /// same, with the feature and without.
    pub trait PathToTellwise {
        #[cfg(feature = "std")]
        fn __tellwise_display(&self) -> std::path::Display<'_>;
    }

    #[cfg(feature = "std")]
    impl PathToTellwise for std::path::Path {
        fn __tellwise_display(&self) -> std::path::Display<'_> {
            self.display()
        }
    }

    #[cfg(feature = "std")]
    impl PathToTellwise for std::path::PathBuf {
        fn __tellwise_display(&self) -> std::path::Display<'_> {
            self.display()
        }
    }
}
