// The parser of derive inputs: item shapes, generics and where clauses,
// attribute forms, errors and where they point, invisible groups, and inputs
// too deep or too large for a naive parser.
#include "core_text.h"
#include "syntax/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexed.h"
#include "syntax/attr_args.h"
#include "text/lexer.h"
#include "text/printer.h"
#include "text/span_table.h"

namespace tellwise {
namespace {

// Keeps the tokens with the table that their span ids index. A parsed item refers to the stream by
// pointer and by index, so the Lexed must stay in place for as long as the item is used.
struct Lexed {
  SpanTable spans;
  TokenStream tokens;
};

Lexed lex_ok(std::string_view source) {
  Lexed out;
  LexResult r = lex(source, out.spans);
  // The message is evaluated only when the expectation fails, so the error is dereferenced only
  // when there is one.
  EXPECT_FALSE(r.error.has_value()) << source << ": " << r.error->message;
  out.tokens = std::move(r.tokens);
  return out;
}

using lexed::printed;

// Copies the range into a new stream and prints that, so the result has the printer's spacing and
// not the source's. This is why expected texts go through printed() before they are compared. An
// empty range stands for an absent part and is compared with printed("").
std::string text(const TokenStream& tokens, Range r) {
  TokenStream out;
  out.append_range(tokens, r.begin, r.end);
  return print(out);
}

std::string text(const TokenStream& tokens, TokenIndex i) {
  return i == kNone ? "<none>" : text(tokens, Range{i, TokenIndex(i + 1)});
}

// One letter per bound: T(rait), L(ifetime), U(se), O(ther); `+` at the end
// for a trailing plus.
std::string kinds(const BoundList& list) {
  std::string out;
  for (const Bound& b : list.bounds) {
    // The enum's value is the index, so the letters must stand in the order of its enumerators. A
    // fifth kind needs a fifth letter, as index 4 reads the string's terminator.
    out += "TLUO"[static_cast<int>(b.kind)];
  }
  if (list.trailing_plus) out += '+';
  return out;
}

// A failure is recorded but does not stop the test: the caller gets an empty item, never a
// half-filled one, and its own assertions on sizes then guard any indexing. The item points into
// `tokens`, so pass a stream that outlives it.
ItemInput parse_ok(const TokenStream& tokens) {
  ItemInput item;
  ParseStatus r = parse_item(tokens, item);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().messages[0].text);
  return r.ok() ? item : ItemInput{};
}

// For tests that need the outcome alone. The item is dropped, so nothing depends on what a failed
// parse leaves in it.
ParseStatus parse_status(const TokenStream& tokens) {
  ItemInput item;
  return parse_item(tokens, item);
}

// --- Item shapes ---------------------------------------------------------

struct BodyCase {
  const char* source;
  ItemKind kind;
  const char* name;
  FieldsKind fields;
  std::vector<const char*> field_names;  // Named fields
  // Counts named and tuple fields alike; tuple fields have no names, so this is their only
  // measure. A comma inside a type separates nothing and a trailing one adds nothing: `(pub T,
  // (u8, u8))` has 2 fields, and the three of `Vis` stay 3 despite the last comma.
  std::size_t count;
};

// The last row is the hardest: a field must end at its own comma and not at one inside `<>`,
// parentheses, brackets, braces or macro arguments. In `Vec<Vec<u8>>` the `>>` closes two
// brackets, while the `>` of `->` closes none. A miscount of either kind would merge or split the
// 15 fields `a` to `o`.
TEST(ParserTest, ItemBodies) {
  const BodyCase cases[] = {
      {"struct Unit;", ItemKind::Struct, "Unit", FieldsKind::Unit, {}, 0},
      {"pub struct Unit where T: Copy;", ItemKind::Struct, "Unit",
       FieldsKind::Unit, {}, 0},
      {"struct Empty {}", ItemKind::Struct, "Empty", FieldsKind::Named, {}, 0},
      {"struct Empty();", ItemKind::Struct, "Empty", FieldsKind::Tuple, {}, 0},
      {"struct Extent { start: usize, pub(crate) end: usize, }",
       ItemKind::Struct, "Extent", FieldsKind::Named, {"start", "end"}, 2},
      {"struct Raw { r#type: u8, #[cfg(x)] pub r#fn: fn() }", ItemKind::Struct,
       "Raw", FieldsKind::Named, {"r#type", "r#fn"}, 2},
      {"struct Pair<T>(pub T, (u8, u8)) where T: Clone;", ItemKind::Struct,
       "Pair", FieldsKind::Tuple, {}, 2},
      // `pub (u8, u8)` is a visibility and a tuple type, not `pub(...)`.
      {"struct Vis(pub (u8, u8), pub(self) u8, pub(in a::b) u8,);",
       ItemKind::Struct, "Vis", FieldsKind::Tuple, {}, 3},
      {"struct W where T: Copy { a: T }", ItemKind::Struct, "W",
       FieldsKind::Named, {"a"}, 1},
      {"union U<T: Copy> where T: Clone { a: T, b: u8 }", ItemKind::Union, "U",
       FieldsKind::Named, {"a", "b"}, 2},
      // Field types of every shape, each ending at its comma.
      {"struct Types { a: Vec<Vec<u8>>, b: &'a mut [u8; 4], c: *const (u8, u8),"
       " d: unsafe extern \"C\" fn(u8) -> u8, e: for<'x> fn(&'x u8) -> Box<dyn"
       " Fn(u8) -> u8 + Send>, f: impl Iterator<Item = u8> + 'a, g: !, h: _,"
       " i: <T as Trait>::Item, j: m!(a, b), k: m! { a, b }, l: (u8), m:"
       " a::B<C, D = E, F: G>, n: [u8; { 1 + 2 }], o: Foo<{ N }, -1> }",
       ItemKind::Struct, "Types", FieldsKind::Named,
       {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
        "o"},
       15},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.source);
    Lexed in = lex_ok(c.source);
    ItemInput item = parse_ok(in.tokens);
    // The item refers to the caller's stream and not to a copy, which is what lets its indices be
    // used on `in.tokens` below.
    EXPECT_EQ(item.tokens, &in.tokens);
    EXPECT_EQ(item.kind, c.kind);
    EXPECT_EQ(in.tokens[item.name].text, c.name);
    EXPECT_EQ(item.fields.kind, c.fields);
    EXPECT_EQ(item.fields.count, c.count);
    std::vector<std::string> names;
    // Names are token indices, and the text is taken as written: a raw name keeps its prefix,
    // `r#type` and not `type`.
    for (std::uint32_t n : item.fields.names) names.push_back(in.tokens[n].text.to<std::string>());
    EXPECT_EQ(names, std::vector<std::string>(c.field_names.begin(),
                                              c.field_names.end()));
    // Only a unit item has no group. `struct Empty {}` and `struct Empty();` have a group with
    // nothing in it, and this, with the fields' kind, tells them from `struct Unit;`.
    if (c.fields != FieldsKind::Unit) {
      ASSERT_NE(item.fields.group, kNone);
      EXPECT_EQ(in.tokens[item.fields.group].kind, TokenKind::Open);
    }
    EXPECT_EQ(item.range.begin, 0u);
    // The range takes in the whole input, from a leading `pub` through the final `;` or closing
    // brace.
    EXPECT_EQ(item.range.end, in.tokens.size());
  }
}

// The doc comment comes out of the lexer as `#[doc = " Docs."]`, leading space included, so the
// item has six attributes and not five. The others take each form in turn: a list with each of the
// three delimiters, a bare path, and a value of several tokens.
TEST(ParserTest, AttributesVisibilityAndKeyword) {
  Lexed in = lex_ok(
      "/// Docs.\n"
      "#[derive(Debug)] #[a::b[x]] #[::c{y}] #[flag] #[k = 1 + 2]\n"
      "pub(in crate::m) enum E {}");
  ItemInput item = parse_ok(in.tokens);
  EXPECT_EQ(item.kind, ItemKind::Enum);
  EXPECT_EQ(text(in.tokens, item.keyword), printed("enum"));
  EXPECT_EQ(text(in.tokens, item.visibility), printed("pub(in crate::m)"));
  struct Expected {
    const char* tokens;
    const char* path;
    AttrForm form;
    // For a list, the group with its delimiters; for a name and value, the tokens after `=`; empty
    // for a bare path.
    const char* args_or_value;
  };
  const Expected expected[] = {
      {"#[doc = \" Docs.\"]", "doc", AttrForm::NameValue, "\" Docs.\""},
      {"#[derive(Debug)]", "derive", AttrForm::List, "(Debug)"},
      {"#[a::b[x]]", "a::b", AttrForm::List, "[x]"},
      {"#[::c{y}]", "::c", AttrForm::List, "{y}"},
      {"#[flag]", "flag", AttrForm::Path, ""},
      {"#[k = 1 + 2]", "k", AttrForm::NameValue, "1 + 2"},
  };
  // Must stop on a mismatch, because the loop uses the same index for both arrays.
  ASSERT_EQ(item.attrs.size(), std::size(expected));
  for (std::size_t i = 0; i < item.attrs.size(); ++i) {
    const Attribute& a = item.attrs[i];
    SCOPED_TRACE(expected[i].tokens);
    EXPECT_EQ(text(in.tokens, a.tokens), printed(expected[i].tokens));
    EXPECT_EQ(text(in.tokens, a.path), printed(expected[i].path));
    EXPECT_EQ(a.form, expected[i].form);
    if (a.form == AttrForm::List) {
      // `args` is the index of the opening delimiter, whose `partner` is the closing one; the end
      // of a range is exclusive, hence the + 1. For `(Debug)` opening at k the partner is k + 2,
      // and the range k to k + 3 holds all three tokens.
      EXPECT_EQ(text(in.tokens, Range{a.args, TokenIndex(in.tokens[a.args].partner + 1)}),
                printed(expected[i].args_or_value));
    } else {
      EXPECT_EQ(a.args, kNone);
      // For a bare path the value is an empty range, which matches the empty expected text.
      EXPECT_EQ(text(in.tokens, a.value), printed(expected[i].args_or_value));
    }
  }
  EXPECT_TRUE(path_is_ident(in.tokens, item.attrs[0], "doc"));
  // The path must be exactly one identifier, equal in full: neither a prefix of the name nor the
  // last segment of a longer path will do, and a leading `::` already makes it a longer path.
  EXPECT_FALSE(path_is_ident(in.tokens, item.attrs[0], "do"));
  EXPECT_TRUE(path_is_ident(in.tokens, item.attrs[1], "derive"));
  EXPECT_FALSE(path_is_ident(in.tokens, item.attrs[2], "b"));  // a::b
  EXPECT_FALSE(path_is_ident(in.tokens, item.attrs[3], "c"));  // ::c
}

// Attribute names are compared as written, `r#` included, so code that looks for `doc` passes
// `#[r#doc = "x"]` by.
TEST(ParserTest, RawIdentifierIsNotThePlainName) {
  Lexed in = lex_ok("#[r#doc = \"x\"] struct S;");
  ItemInput item = parse_ok(in.tokens);
  ASSERT_EQ(item.attrs.size(), 1u);
  EXPECT_FALSE(path_is_ident(in.tokens, item.attrs[0], "doc"));
  EXPECT_TRUE(path_is_ident(in.tokens, item.attrs[0], "r#doc"));
}

// The visibility is a range that runs from `pub` through the closing parenthesis, if there is one.
// When the item has none it is an empty range, not a kNone index, so callers test it with empty().
TEST(ParserTest, Visibilities) {
  const char* cases[] = {"pub", "pub(crate)", "pub(self)", "pub(super)",
                         "pub(in some::path)"};
  for (const char* vis : cases) {
    SCOPED_TRACE(vis);
    Lexed in = lex_ok(std::string(vis) + " struct S;");
    ItemInput item = parse_ok(in.tokens);
    EXPECT_EQ(text(in.tokens, item.visibility), printed(vis));
  }
  Lexed none = lex_ok("struct S;");
  EXPECT_TRUE(parse_ok(none.tokens).visibility.empty());
}

// --- Generics ------------------------------------------------------------

struct ParamCase {
  const char* param;  // one parameter in `struct S<...>;`
  GenericParamKind kind;
  const char* name;
  // Letters as made by kinds(), in source order.
  const char* bound_kinds;
  const char* bounds;  // printed bound list
  const char* extra;   // const type, or "" when there is none
  // Without its `=`; empty when there is none.
  const char* default_value;
};

// A `=` starts the default only outside brackets: in `T: Iterator<Item = u8> = Vec<u8>` the first
// belongs to the bound and the second to the parameter. Modifiers and binders stay part of one
// trait bound, so `?Sized`, `~const X` and `for<'x> F<'x>` give one T each. Parentheses around a
// trait still give T, but `('a)` gives O. A colon with nothing after it is valid and gives no
// bounds.
TEST(ParserTest, GenericParams) {
  const ParamCase cases[] = {
      {"'a", GenericParamKind::Lifetime, "'a", "", "", "", ""},
      {"'a: 'b + 'c", GenericParamKind::Lifetime, "'a", "LL", "'b + 'c", "", ""},
      {"'a:", GenericParamKind::Lifetime, "'a", "", "", "", ""},
      {"#[cfg(x)] T", GenericParamKind::Type, "T", "", "", "", ""},
      {"T: A + ?Sized + 'a + for<'x> F<'x> + (Tr) + ~const X",
       GenericParamKind::Type, "T", "TTLTTT",
       "A + ?Sized + 'a + for<'x> F<'x> + (Tr) + ~const X", "", ""},
      {"T: const C + async Fn() + use<'a, U> + ('a)", GenericParamKind::Type,
       "T", "TTUO", "const C + async Fn() + use<'a, U> + ('a)", "", ""},
      {"T: ::a::B<C>::D + Fn(u8) -> Vec<u8> + Send +", GenericParamKind::Type,
       "T", "TTT+", "::a::B<C>::D + Fn(u8) -> Vec<u8> + Send +", "", ""},
      {"T:", GenericParamKind::Type, "T", "", "", "", ""},
      {"T: Iterator<Item = u8> = Vec<u8>", GenericParamKind::Type, "T", "T",
       "Iterator<Item = u8>", "", "Vec<u8>"},
      {"T: Iterator::<Item = u8>", GenericParamKind::Type, "T", "T",
       "Iterator::<Item = u8>", "", ""},
      {"T: Iterator::<Item = u8> + Send", GenericParamKind::Type, "T", "TT",
       "Iterator::<Item = u8> + Send", "", ""},
      {"T = <u8 as X>::Y", GenericParamKind::Type, "T", "", "", "", "<u8 as X>::Y"},
      {"const N: usize", GenericParamKind::Const, "N", "", "", "usize", ""},
      {"const N: usize = 4", GenericParamKind::Const, "N", "", "", "usize", "4"},
      {"const N: usize = { 4 }", GenericParamKind::Const, "N", "", "", "usize",
       "{ 4 }"},
      {"const N: i32 = -1", GenericParamKind::Const, "N", "", "", "i32", "-1"},
      {"#[a] const N: Foo<u8> = M", GenericParamKind::Const, "N", "", "",
       "Foo<u8>", "M"},
  };
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.param);
    // The closing `>` touches the parameter, so one that ends in `>` produces `>>`, as in `S<T:
    // Iterator<Item = u8>>;`. The parser must give the first half to the bound and the second to
    // the parameter list.
    Lexed in = lex_ok(std::string("struct S<") + c.param + ">;");
    ItemInput item = parse_ok(in.tokens);
    ASSERT_EQ(item.generics.params.size(), 1u);
    const GenericParam& p = item.generics.params[0];
    EXPECT_EQ(text(in.tokens, item.generics.lt), printed("<"));
    EXPECT_EQ(text(in.tokens, item.generics.gt), printed(">"));
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(text(in.tokens, p.name), printed(c.name));
    EXPECT_EQ(kinds(p.bounds), c.bound_kinds);
    EXPECT_EQ(text(in.tokens, p.bounds.tokens), printed(c.bounds));
    EXPECT_EQ(text(in.tokens, p.const_type), printed(c.extra));
    EXPECT_EQ(text(in.tokens, p.default_value), printed(c.default_value));
    // A comma is recorded only where one was written, and a lone parameter has none.
    EXPECT_EQ(p.comma, kNone);
  }
}

// A lifetime after a type parameter is accepted, and the list keeps the order of the source.
TEST(ParserTest, GenericParamOrderAndCommas) {
  Lexed in = lex_ok("struct S<T, 'a, const N: usize,>(T);");
  ItemInput item = parse_ok(in.tokens);
  const auto& ps = item.generics.params;
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0].kind, GenericParamKind::Type);
  EXPECT_EQ(ps[1].kind, GenericParamKind::Lifetime);
  EXPECT_EQ(ps[2].kind, GenericParamKind::Const);
  EXPECT_EQ(text(in.tokens, ps[2].const_keyword), printed("const"));
  // Each comma belongs to the parameter before it, so with a trailing comma the last parameter has
  // one too.
  for (const GenericParam& p : ps) EXPECT_EQ(text(in.tokens, p.comma), printed(","));

  Lexed empty = lex_ok("struct S<>;");
  ItemInput e = parse_ok(empty.tokens);
  // `<>` differs from no generics at all: the brackets are recorded though the list is empty, so
  // test `lt` for their presence and not the size of `params`.
  EXPECT_NE(e.generics.lt, kNone);
  EXPECT_TRUE(e.generics.params.empty());
}

struct PredicateCase {
  const char* predicate;
  PredicateKind kind;
  // The `for<...>` before the type, kept apart from `bounded`; empty when there is none.
  const char* binder;
  const char* bounded;
  // True when the bounded type is a single identifier, plain or raw. An attribute or a binder
  // before it does not matter, so `for<'x> F` is bare, while `(T)`, `T<>`, `::T` and `_` are not,
  // nor is a lifetime.
  bool bare;
  const char* bound_kinds;
};

// The colon before the bounds must be told from the `::` inside a path, as in `T::Item: Copy`, and
// the bounded type may itself contain brackets or an arrow. A binder is split off even where it
// belongs to a function pointer type: `for<'x> fn(&'x u8)` gives `for<'x>` and `fn(&'x u8)`.
TEST(ParserTest, WherePredicates) {
  const PredicateCase cases[] = {
      {"'a: 'b + 'c", PredicateKind::Lifetime, "", "'a", false, "LL"},
      {"T: Debug", PredicateKind::Type, "", "T", true, "T"},
      {"r#T: Debug", PredicateKind::Type, "", "r#T", true, "T"},
      {"T:", PredicateKind::Type, "", "T", true, ""},
      {"T: 'static + ?Sized +", PredicateKind::Type, "", "T", true, "LT+"},
      {"#[cfg(x)] T: Copy", PredicateKind::Type, "", "T", true, "T"},
      {"for<'x> F: Fn(&'x u8) -> u8 + Send", PredicateKind::Type, "for<'x>",
       "F", true, "TT"},
      {"Vec<T>: Debug", PredicateKind::Type, "", "Vec<T>", false, "T"},
      {"T<>: Debug", PredicateKind::Type, "", "T<>", false, "T"},
      {"T::Item: Copy", PredicateKind::Type, "", "T::Item", false, "T"},
      {"::T: Copy", PredicateKind::Type, "", "::T", false, "T"},
      {"<T as Trait>::Item: Copy", PredicateKind::Type, "", "<T as Trait>::Item",
       false, "T"},
      {"&'a T: Copy", PredicateKind::Type, "", "&'a T", false, "T"},
      {"(T): Copy", PredicateKind::Type, "", "(T)", false, "T"},
      {"[T; 2]: Copy", PredicateKind::Type, "", "[T; 2]", false, "T"},
      {"fn(u8) -> u8: Copy", PredicateKind::Type, "", "fn(u8) -> u8", false, "T"},
      {"for<'x> fn(&'x u8): Copy", PredicateKind::Type, "for<'x>",
       "fn(&'x u8)", false, "T"},
      {"_: Copy", PredicateKind::Type, "", "_", false, "T"},
  };
  for (const PredicateCase& c : cases) {
    SCOPED_TRACE(c.predicate);
    // The body ends the clause, so the bounds `'static + ?Sized +` run straight into the brace.
    // That plus is recorded as a trailing one and not refused, and `T:` is a predicate with no
    // bounds.
    Lexed in = lex_ok(std::string("struct S where ") + c.predicate + " {}");
    ItemInput item = parse_ok(in.tokens);
    ASSERT_TRUE(item.where_clause.where_keyword != kNone);
    ASSERT_EQ(item.where_clause.predicates.size(), 1u);
    const WherePredicate& p = item.where_clause.predicates[0];
    EXPECT_EQ(p.kind, c.kind);
    // The predicate's range includes its attributes, which `bounded` leaves out.
    EXPECT_EQ(text(in.tokens, p.tokens), printed(c.predicate));
    EXPECT_EQ(text(in.tokens, p.binder), printed(c.binder));
    EXPECT_EQ(text(in.tokens, p.bounded), printed(c.bounded));
    EXPECT_EQ(p.bare_ident != kNone, c.bare);
    if (c.bare) {
      EXPECT_EQ(text(in.tokens, p.bare_ident), printed(c.bounded));
    }
    EXPECT_EQ(text(in.tokens, p.colon), printed(":"));
    EXPECT_EQ(kinds(p.bounds), c.bound_kinds);
    EXPECT_EQ(p.comma, kNone);
  }
}

// A `where` may have no predicates, and the last predicate may end in a comma. Code that adds a
// predicate has to know which, so the comma is stored with the predicate before it.
TEST(ParserTest, WhereClauseSeparators) {
  const struct {
    const char* source;
    std::size_t predicates;
    bool trailing_comma;
  } cases[] = {
      {"struct S where {}", 0, false},
      {"struct S<T>(T) where T: Copy, Vec<T>: Debug;", 2, false},
      {"enum E<A, B> where A: Debug, {}", 1, true},
      {"union U<T> where T: Copy, 'a: 'b, { a: T }", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Lexed in = lex_ok(c.source);
    ItemInput item = parse_ok(in.tokens);
    ASSERT_TRUE(item.where_clause.where_keyword != kNone);
    const WhereClause& w = item.where_clause;
    EXPECT_EQ(text(in.tokens, w.where_keyword), printed("where"));
    ASSERT_EQ(w.predicates.size(), c.predicates);
    // Written as i + 1 < size because size - 1 would wrap on the empty list of the first row.
    for (std::size_t i = 0; i + 1 < w.predicates.size(); ++i) {
      EXPECT_NE(w.predicates[i].comma, kNone);
    }
    if (!w.predicates.empty()) {
      EXPECT_EQ(w.predicates.back().comma != kNone, c.trailing_comma);
    }
    // The clause runs from `where` through its last predicate or comma.
    const std::uint32_t last =
        w.predicates.empty()
            ? w.where_keyword
            : (c.trailing_comma ? w.predicates.back().comma
                                : w.predicates.back().tokens.end - 1);
    // With no predicates the range is the keyword alone, begin k and end k + 1. The body or `;`
    // that follows stays outside it.
    EXPECT_EQ(w.tokens.begin, w.where_keyword);
    EXPECT_EQ(w.tokens.end, last + 1);
  }
}

// --- Enums ---------------------------------------------------------------

// Which `<` opens brackets in a discriminant, as rustc's parser decides: a
// comma inside brackets does not end the variant; a comparison is no bracket.
TEST(ParserTest, DiscriminantExpressions) {
  // A `<` after a complete operand compares or shifts. It opens brackets where an operand is due,
  // after `::`, and in the type that follows `as`. Thus `a < <T as Tr<A, B>>::C` holds a
  // comparison first and a bracket second, and `<<T as Tr<A, B>>::Inner as Tr2<C, D>>::C` opens
  // with two brackets though its `<<` looks like a shift. Blocks, calls, indexing and `?` also
  // complete an operand.
  const char* const discriminants[] = {
      "<Foo<u8, u16> as Tr>::C",
      "<Foo<u8, u16>>::C",
      "<u8 as Tr2<u8, u16>>::C",
      "1 + <Foo<u8, u16> as Tr>::C",
      "-<Foo<u8, u16> as Tr>::C",
      "!<Foo<u8, u16>>::C",
      "7 as Alias<u8, u16>",
      "7 as Alias<u8, u16> + 1",
      "7 as <T as Tr<A, B>>::Out",
      "(1 as u8) as Alias<u8, u16>",
      "a < b",
      "1 < 2",
      "a << 2",
      "a <<= 2",
      "a <= b",
      "a < <T as Tr<A, B>>::C",
      "a << <T as Tr<A, B>>::C",
      "a > <T as Tr<A, B>>::C",
      "x::<A, B>::C < 2",
      "f::<A, B>(1, 2) < g(3, 4)",
      "x? < y",
      "{ if x < y { 1 } else { 2 } }",
      "if x < y { 1 } else { <T as Tr<A, B>>::C }",
      "match x { _ => 1 } < 2",
      "[1, 2][0] < 3",
      "<<T as Tr<A, B>>::Inner as Tr2<C, D>>::C",
      "<fn(u8) -> u8 as Tr<A, B>>::C",
      "7 as fn() -> Alias<u8, u16>",
      "7 as *const Foo<u8, u16>",
      "if <Foo<u8, u16> as Tr>::C == 1 { 1 } else { 2 }",
  };
  for (const char* discriminant : discriminants) {
    // Both mistakes show only with the second variant present. If the `<` of `1 < 2` were taken
    // for a bracket, `, B` would be swallowed; if the one in `7 as Alias<u8, u16>` were taken for
    // a comparison, the discriminant would end at the inner comma.
    for (const char* after : {"", ", B"}) {
      const std::string source = std::string("enum E { A = ") + discriminant + after + " }";
      SCOPED_TRACE(source);
      Lexed in = lex_ok(source);
      ItemInput item = parse_ok(in.tokens);
      // `*after` is the terminator for the empty string, so one variant is expected then and two
      // otherwise.
      ASSERT_EQ(item.variants.size(), *after ? 2u : 1u);
      EXPECT_EQ(text(in.tokens, item.variants[0].discriminant), printed(discriminant));
    }
  }
}

TEST(ParserTest, Variants) {
  Lexed in = lex_ok(
      "enum E {\n"
      "  /// Io.\n"
      "  Io(std::io::Error),\n"
      "  pub Parse { line: usize, column: usize },\n"
      "  #[a] pub(crate) Eof = 3,\n"
      "  Empty(), Braces {},\n"
      "  Turbo = f::<A, B>(1, 2) + x::<Vec<u8>, fn() -> u8>::C,\n"
      "  Cmp = a < b, Shift = 1 >> 2,\n"
      "}");
  ItemInput item = parse_ok(in.tokens);
  ASSERT_NE(item.body, kNone);
  struct Expected {
    const char* name;
    // The range starts at the first attribute, or at the name when there is none: the `pub` before
    // `Parse` is left out, while `pub(crate)` lies inside the range of `Eof` because `#[a]` comes
    // before it. It ends with the discriminant or the fields, without the comma.
    const char* tokens;
    // `Empty()` and `Braces {}` have no fields but keep their own kind; Unit is only for a variant
    // without a group.
    FieldsKind fields;
    std::size_t count;
    const char* discriminant;
  };
  const Expected expected[] = {
      {"Io", "#[doc = \" Io.\"] Io(std::io::Error)", FieldsKind::Tuple, 1, ""},
      {"Parse", "Parse { line: usize, column: usize }", FieldsKind::Named, 2,
       ""},
      {"Eof", "#[a] pub(crate) Eof = 3", FieldsKind::Unit, 0, "3"},
      {"Empty", "Empty()", FieldsKind::Tuple, 0, ""},
      {"Braces", "Braces {}", FieldsKind::Named, 0, ""},
      {"Turbo", "Turbo = f::<A, B>(1, 2) + x::<Vec<u8>, fn() -> u8>::C",
       FieldsKind::Unit, 0, "f::<A, B>(1, 2) + x::<Vec<u8>, fn() -> u8>::C"},
      {"Cmp", "Cmp = a < b", FieldsKind::Unit, 0, "a < b"},
      {"Shift", "Shift = 1 >> 2", FieldsKind::Unit, 0, "1 >> 2"},
  };
  ASSERT_EQ(item.variants.size(), std::size(expected));
  for (std::size_t i = 0; i < item.variants.size(); ++i) {
    const Variant& v = item.variants[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(text(in.tokens, v.name), printed(expected[i].name));
    EXPECT_EQ(text(in.tokens, v.tokens), printed(expected[i].tokens));
    EXPECT_EQ(v.fields.kind, expected[i].fields);
    EXPECT_EQ(v.fields.count, expected[i].count);
    EXPECT_EQ(text(in.tokens, v.discriminant), printed(expected[i].discriminant));
    // The `=` is recorded exactly when there is a discriminant, so either one may be tested for.
    EXPECT_EQ(v.eq != kNone, *expected[i].discriminant != '\0');
  }
  EXPECT_EQ(item.variants[0].attrs.size(), 1u);
  // Field names of a variant are indices into the whole stream, not into the variant's range.
  EXPECT_EQ(in.tokens[item.variants[1].fields.names[1]].text, "column");
}

// --- Errors --------------------------------------------------------------

struct ErrorCase {
  const char* source;
  const char* message;
  const char* at;  // line:column of the span, 0:0 for the call site
};

// Reads only the start of a span. Lines and columns count from 1, so 0:0 cannot be the place of a
// real token and is left for the call site.
std::string location(const SpanTable& spans, SpanId id) {
  const SourceLocation& l = spans[id].start;
  return std::to_string(l.line) + ":" + std::to_string(l.column);
}

// When input runs out inside a group, the error points at the delimiter that opened it: `struct S
// { a: }` gives 1:10, the brace. Outside any group there is no such token and the call site is
// used. An angle bracket is punctuation and no group, so `struct S<T` gives 0:0, and `Vec<u8 }`
// points at the brace around it and not at the `<`.
TEST(ParserTest, Errors) {
  const ErrorCase cases[] = {
      {"", "unexpected end of input, expected `struct`, `enum` or `union`",
       "0:0"},
      {"/// doc", "unexpected end of input, expected `struct`, `enum` or `union`",
       "0:0"},
      {"fn f() {}", "expected `struct`, `enum` or `union`", "1:1"},
      {"pub(crate) trait T {}", "expected `struct`, `enum` or `union`", "1:12"},
      {"struct", "unexpected end of input, expected identifier", "0:0"},
      {"struct 1;", "expected identifier", "1:8"},
      {"struct S", "unexpected end of input, expected `where`, `{`, `(` or `;`",
       "0:0"},
      {"struct S; x", "unexpected token", "1:11"},
      {"struct S {} {}", "unexpected token", "1:13"},
      {"struct S(u8)", "unexpected end of input, expected `;`", "0:0"},
      {"struct S where T: Copy", "unexpected end of input, expected `{` or `;`",
       "0:0"},
      {"struct S<T", "unexpected end of input, expected `,` or `>`", "0:0"},
      {"struct S<T U>;", "expected `,` or `>`", "1:12"},
      {"struct S<const N>;", "expected `:`", "1:17"},
      {"struct S<T: Vec<Vec<u8>;", "unexpected end of input, expected `>`",
       "0:0"},
      {"struct S { a u8 }", "expected `:`", "1:14"},
      {"struct S { a: u8 b: u8 }", "expected `,`", "1:19"},
      {"struct S { a: }", "unexpected end of input, expected type", "1:10"},
      {"struct S { a: Vec<u8 }", "unexpected end of input, expected `>`",
       "1:10"},
      {"struct S(u8,,);", "expected type", "1:13"},
      {"struct S where T {}", "expected `:`", "1:18"},
      {"enum E", "unexpected end of input, expected `{`", "0:0"},
      {"enum E { A B }", "expected `,`", "1:12"},
      {"enum E { A = }", "unexpected end of input, expected expression", "1:8"},
      {"enum E { A = 7 as Alias<u8, B }", "unexpected end of input, expected `>`",
       "1:8"},
      {"enum E { 1 }", "expected identifier", "1:10"},
      {"union U;", "expected `{`", "1:8"},
      {"#[] struct S;", "unexpected end of input, expected identifier", "1:2"},
      {"#[a b] struct S;", "unexpected token", "1:5"},
      {"#[a = ] struct S;", "unexpected end of input, expected expression",
       "1:2"},
      {"#[a(x) y] struct S;", "unexpected token", "1:8"},
      {"# struct S;", "expected `[`", "1:3"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    Lexed in = lex_ok(c.source);
    ParseStatus r = parse_status(in.tokens);
    // Stops the test when the parse succeeds, since there is then no error to read.
    ASSERT_FALSE(r.ok());
    // One fault gives one message, with no further ones caused by it.
    ASSERT_EQ(r.error().messages.size(), 1u);
    const ErrorMessage& m = r.error().messages[0];
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(location(in.spans, m.start), c.at);
    // These errors point at one token; a range of tokens is marked only by some attribute errors,
    // tested below.
    EXPECT_EQ(m.start, m.end);
  }
}

// --- Invisible groups ----------------------------------------------------

// Lexes `source` and turns every `__none` ... `__end` pair of identifiers
// into an invisible group, the way macro_rules fragments arrive.
TokenStream with_invisible_groups(std::string_view source) {
  // The span table goes out of scope with `in`, so locations cannot be looked up for the returned
  // stream, and tests that use it compare text and structure only.
  Lexed in = lex_ok(source);
  TokenStream out;
  for (std::size_t i = 0; i < in.tokens.size(); ++i) {
    const Token& t = in.tokens[i];
    // Delimiters are opened and closed one by one, because copying the range i to i + 1 would take
    // an opening delimiter without its partner. Only tokens that are not delimiters are copied
    // that way.
    if (t.is_ident("__none")) {
      out.open(Delimiter::None, t.span);
    } else if (t.is_ident("__end") || t.kind == TokenKind::Close) {
      // close() names no delimiter and ends the innermost open group, so the markers must nest
      // properly with the brackets of the source.
      out.close();
    } else if (t.kind == TokenKind::Open) {
      out.open(t.delimiter, t.span);
    } else {
      out.append_range(in.tokens, i, i + 1);
    }
  }
  return out;
}

// An attribute's arguments read as one string literal: the literal found, or
// the message and where it starts and ends.
TEST(ParserTest, StringLiteralArguments) {
  // Any of the three delimiters will do, but the group must hold the literal and nothing else:
  // even a comma after it is refused, at 1:8 in `#[t("a", "b")]`. Empty arguments point at the
  // opening delimiter, an attribute without arguments at the last segment of its path, and a value
  // at its tokens. The last two messages quote the attribute's own path.
  struct Case {
    const char* attr;
    const char* literal;  // nullptr: refused
    const char* message;
    const char* start;
    // The start of the last token marked, since location() reads a span's start: `1 + 2` runs from
    // 1:7 to 1:11.
    const char* end;
  };
  const Case cases[] = {
      {"#[t(\"a\")]", "\"a\"", "", "", ""},
      {"#[t[r#\"a\"#]]", "r#\"a\"#", "", "", ""},
      {"#[t()]", nullptr, "unexpected end of input, expected string literal", "1:4", "1:4"},
      {"#[t{ }]", nullptr, "unexpected end of input, expected string literal", "1:4", "1:4"},
      {"#[t(foo)]", nullptr, "expected string literal", "1:5", "1:5"},
      {"#[t(b\"x\")]", nullptr, "expected string literal", "1:5", "1:5"},
      {"#[t((\"x\"))]", nullptr, "expected string literal", "1:5", "1:5"},
      {"#[t(\"a\", \"b\")]", nullptr, "unexpected token", "1:8", "1:8"},
      {"#[t(\"a\" (b))]", nullptr, "unexpected token", "1:9", "1:9"},
      {"#[a::t]", nullptr, "expected attribute arguments in parentheses: #[a::t(...)]", "1:6",
       "1:6"},
      {"#[t = 1 + 2]", nullptr, "expected parentheses: #[t(...)]", "1:7", "1:11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    Lexed in = lex_ok(std::string(c.attr) + " struct S;");
    const ItemInput item = parse_ok(in.tokens);
    ASSERT_EQ(item.attrs.size(), 1u);
    Result<TokenIndex> r = parse_string_literal_args(in.tokens, item.attrs[0]);
    // Checked first, as each branch below reads a part of the result that only its own outcome
    // has.
    ASSERT_EQ(r.ok(), c.literal != nullptr);
    if (r.ok()) {
      EXPECT_EQ(text(in.tokens, r.value()), printed(c.literal));
      continue;
    }
    ASSERT_EQ(r.error().messages.size(), 1u);
    const ErrorMessage& m = r.error().messages[0];
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(location(in.spans, m.start), c.start);
    EXPECT_EQ(location(in.spans, m.end), c.end);
  }
}

// A name-value attribute's value as one string literal, seeing through
// invisible groups.
TEST(ParserTest, LoneStringLiteral) {
  // Invisible groups are looked through to any depth, but visible parentheses are not, and a macro
  // call such as `concat!("a")` is not evaluated. A second token beside the literal, inside or
  // after the group, means that the value is no lone literal.
  struct Case {
    const char* value;
    const char* literal;  // nullptr: none
  };
  const Case cases[] = {
      {"\"a\"", "\"a\""},
      {"__none \"a\" __end", "\"a\""},
      {"__none __none r\"a\" __end __end", "r\"a\""},
      {"1", nullptr},
      {"\"a\" \"b\"", nullptr},
      {"__none \"a\" __end x", nullptr},
      {"(\"a\")", nullptr},
      {"concat!(\"a\")", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const TokenStream tokens =
        with_invisible_groups(std::string("#[doc = ") + c.value + "] struct S;");
    const ItemInput item = parse_ok(tokens);
    ASSERT_EQ(item.attrs.size(), 1u);
    const TokenIndex found = lone_string_literal(tokens, item.attrs[0].value);
    if (c.literal == nullptr) {
      EXPECT_EQ(found, kNone);
    } else {
      ASSERT_NE(found, kNone);
      // The index found is that of the literal itself, not of a group around it, so callers can
      // use its text directly.
      EXPECT_EQ(text(tokens, found), printed(c.literal));
    }
  }
}

TEST(ParserTest, InvisibleGroupsAreTransparent) {
  // Groups surround a whole attribute, a name, a lifetime, single bounds, types and a
  // discriminant, and one group after the attribute is empty. Each should parse as if the markers
  // were absent; stopping at a group would give an error or a wrong count.
  TokenStream tokens = with_invisible_groups(
      "__none #[doc = __none \"x\" __end] __end __none __end __none pub __end"
      " enum __none E __end <__none 'a __end, T: __none Copy __end + __none"
      " Clone __end> where __none T __end: Debug, __none Vec<T> __end: X {"
      " __none A __end(__none u8 __end) = __none 1 __end,"
      " B { __none f __end: __none Vec<u8> __end }, }");
  ItemInput item = parse_ok(tokens);
  // The name is the index of the identifier inside the group, so its text and kind can be read
  // without unwrapping.
  EXPECT_EQ(tokens[item.name].text, "E");
  EXPECT_EQ(tokens[item.name].kind, TokenKind::Ident);
  ASSERT_EQ(item.attrs.size(), 1u);
  EXPECT_TRUE(path_is_ident(tokens, item.attrs[0], "doc"));
  EXPECT_EQ(text(tokens, item.visibility), printed("pub"));
  ASSERT_EQ(item.generics.params.size(), 2u);
  EXPECT_EQ(item.generics.params[0].kind, GenericParamKind::Lifetime);
  // Two grouped bounds joined by a plus are still two trait bounds.
  EXPECT_EQ(kinds(item.generics.params[1].bounds), "TT");
  ASSERT_TRUE(item.where_clause.where_keyword != kNone);
  ASSERT_EQ(item.where_clause.predicates.size(), 2u);
  const WherePredicate& t_pred = item.where_clause.predicates[0];
  // `T` in a group still counts as a bare identifier, whereas `Vec<T>` in one does not. This must
  // stop the test on failure, because the next line indexes the stream with the result.
  ASSERT_NE(t_pred.bare_ident, kNone);
  EXPECT_EQ(tokens[t_pred.bare_ident].text, "T");
  EXPECT_EQ(item.where_clause.predicates[1].bare_ident, kNone);
  ASSERT_EQ(item.variants.size(), 2u);
  EXPECT_EQ(tokens[item.variants[0].name].text, "A");
  EXPECT_EQ(item.variants[0].fields.count, 1u);
  EXPECT_EQ(text(tokens, item.variants[0].discriminant), printed("1"));
  // The variant's range runs between real tokens: its name and the `1`.
  EXPECT_EQ(tokens[item.variants[0].tokens.begin].text, "A");
  EXPECT_EQ(tokens[item.variants[0].tokens.end - 1].text, "1");
  ASSERT_EQ(item.variants[1].fields.names.size(), 1u);
  EXPECT_EQ(tokens[item.variants[1].fields.names[0]].text, "f");
  // The item starts at its first real token, the `#` inside the group.
  EXPECT_TRUE(tokens[item.range.begin].is_punct('#'));
}

// The stream is not empty, as it holds the delimiters of two groups, so the parser has to look
// past them before it decides that input has run out. The message is the one that an empty source
// gets.
TEST(ParserTest, EmptyInvisibleGroupIsNoInput) {
  TokenStream tokens = with_invisible_groups("__none __none __end __end");
  ParseStatus r = parse_status(tokens);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().messages[0].text,
            "unexpected end of input, expected `struct`, `enum` or `union`");
}

// --- Deep and large inputs -----------------------------------------------

constexpr std::size_t kDeep = 100000;

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  // One allocation for the full length: 400,000 bytes for `Vec<` at kDeep.
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// Built with the token builder's template lexer, which keeps no stack of its
// own beyond the open groups, so the parser alone is under test.
TokenStream quoted(const std::string& text) {
  TokenStream out;
  out.quote(view_of(text));
  return out;
}

// Both kinds of nesting are tried, since they reach the parser differently: parentheses are groups
// whose delimiters know their partners, while angle brackets are plain punctuation that must be
// matched by counting. The cases put them in field types, a parameter default, both sides of a
// where predicate, a discriminant and a parenthesised bound.
TEST(ParserTest, DeepNestingNeedsNoStack) {
  const std::string vecs = repeat("Vec<", kDeep) + "u8" + repeat(">", kDeep);
  const std::string parens = repeat("(", kDeep) + "u8" + repeat(")", kDeep);
  const std::string cases[] = {
      "struct S { a: " + vecs + ", b: " + parens + " }",
      "struct S<T = " + vecs + ">(" + parens + ") where " + vecs + ": " +
          "Tr<" + vecs + ">;",
      "enum E { A(" + parens + ") = f::<" + vecs + ">, }",
      "struct S<T: (" + parens + ")>;",
  };
  for (const std::string& source : cases) {
    TokenStream tokens = quoted(source);
    ParseStatus r = parse_status(tokens);
    // The error is read only when the expectation fails, so a successful parse never touches it.
    EXPECT_TRUE(r.ok()) << r.error().messages[0].text;
  }
  // An unclosed `<` deep down is an error, not a crash.
  TokenStream open = quoted("struct S { a: " + repeat("Vec<", kDeep) + "u8 }");
  // The brace closes while all 100,000 angle brackets are still open, so the parser has to give up
  // on them at the end of the group.
  EXPECT_FALSE(parse_status(open).ok());
}

TEST(ParserTest, DeepInvisibleGroups) {
  TokenStream tokens;
  // Leaves the brace open on purpose: the groups added next then lie inside the body, around its
  // only field.
  tokens.quote("struct S {");
  for (std::size_t i = 0; i < kDeep; ++i) tokens.open(Delimiter::None);
  tokens.quote("a: u8");
  // The invisible groups must all be closed before the brace, because a close goes to the
  // innermost open group.
  for (std::size_t i = 0; i < kDeep; ++i) tokens.close();
  tokens.quote("}");  // closes the group the first quote() opened
  ItemInput item = parse_ok(tokens);
  ASSERT_EQ(item.fields.names.size(), 1u);
  EXPECT_EQ(tokens[item.fields.names[0]].text, "a");
}

// Nothing is timed here; the counts are what is checked. A step that rescans the list for each
// entry would need about 10,000,000,000 steps for 100,000 entries, and would show as a test that
// hardly ends.
TEST(ParserTest, LargeInputsParseInLinearTime) {
  std::string fields, variants, predicates, params;
  for (std::size_t i = 0; i < kDeep; ++i) {
    const std::string n = std::to_string(i);
    fields += "f" + n + ": Vec<u8>, ";
    // A group, fields and a discriminant in each variant make the parser go through every part of
    // a variant each time.
    variants += "#[doc = \"v\"] V" + n + "(u8) = x, ";
    predicates += "T" + n + ": Copy + 'a, ";
    params += "'a" + n + ", T" + n + ": Copy, ";
  }
  TokenStream s = quoted("struct S { " + fields + "}");
  EXPECT_EQ(parse_ok(s).fields.names.size(), kDeep);
  TokenStream e = quoted("enum E { " + variants + "}");
  EXPECT_EQ(parse_ok(e).variants.size(), kDeep);
  TokenStream w = quoted("struct S where " + predicates + "{}");
  EXPECT_EQ(parse_ok(w).where_clause.predicates.size(), kDeep);
  TokenStream g = quoted("struct S<" + params + ">;");
  // Each round adds two parameters, a lifetime and a type, hence twice kDeep.
  EXPECT_EQ(parse_ok(g).generics.params.size(), 2 * kDeep);
}

}  // namespace
}  // namespace tellwise
