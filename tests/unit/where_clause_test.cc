#include "core_text.h"
#include "expand/where_clause.h"

#include <gtest/gtest.h>

#include <string>

#include "expand_fixture.h"

namespace tellwise {
namespace {

using expand_test::ParsedItem;
using expand_test::printed;
using expand_test::repeated;

TokenStream generated_where_clause(const ParsedItem& parsed) {
  TokenStream out;
  if (!parsed.item) return out;
  append_where_clause(*parsed.item, out);
  return out;
}

TEST(WhereClause, EmittedClauseByItem) {
  struct Case {
    const char* item;
    const char* clause;
  };
  const Case cases[] = {
      {"struct S<T>(T);", "where T: ::core::fmt::Display"},
      {"struct S<T: Debug>(T);", ""},
      {"struct S<T>(T) where T: Debug;", "where T: Debug"},
      {"struct S<T: ?Sized>(T);", ""},
      {"struct S<T: 'static>(T);", "where T: ::core::fmt::Display"},
      {"struct S<T>(T) where T: 'static;",
       "where T: 'static + ::core::fmt::Display"},
      {"struct S<T>(T) where T:;", "where T: ::core::fmt::Display"},
      {"struct S<T, E>(T, E);",
       "where E: ::core::fmt::Display, T: ::core::fmt::Display"},
      {"struct S<T>(T) where Vec<T>: Debug;",
       "where Vec<T>: Debug, T: ::core::fmt::Display"},
      {"struct S<'a, T, const N: usize>(&'a T);",
       "where T: ::core::fmt::Display"},
      {"struct S<A, B>(A, B) where A: Debug,;",
       "where A: Debug, B: ::core::fmt::Display"},
      {"struct S;", ""},
      // Keys are ordered byte by byte: upper case, then lower case, and a raw
      // identifier by its `r#` text.
      {"struct S<b, A>(A, b);",
       "where A: ::core::fmt::Display, b: ::core::fmt::Display"},
      {"struct S<r#b, a, Z>(a, r#b, Z);",
       "where Z: ::core::fmt::Display, a: ::core::fmt::Display, "
       "r#b: ::core::fmt::Display"},
      // A raw identifier matches only a raw one.
      {"struct S<r#T>(r#T) where T: Debug;",
       "where T: Debug, r#T: ::core::fmt::Display"},
      // Only the first predicate on the parameter is extended.
      {"struct S<'a, 'b, T>(&'a T) where T: 'a, T: 'b;",
       "where T: 'a + ::core::fmt::Display, T: 'b"},
      {"struct S<'a, T>(&'a T) where T: 'a,;",
       "where T: 'a + ::core::fmt::Display,"},
      {"struct S<'a, T>(&'a T) where T: 'a +;",
       "where T: 'a + ::core::fmt::Display"},
      {"struct S<'a, T: 'a>(&'a T);", "where T: ::core::fmt::Display"},
      {"struct S<T: Clone>(T) where T: 'static;", "where T: 'static"},
      {"struct S<T>(T) where for<'x> T: Trait<'x>;",
       "where for<'x> T: Trait<'x>"},
      {"struct S<'a, 'b: 'a, T>(&'a T) where 'b: 'a;",
       "where 'b: 'a, T: ::core::fmt::Display"},
      {"struct S<T>(T) where Self: Sized,;",
       "where Self: Sized, T: ::core::fmt::Display"},
      {"struct S<T>(T) where T::Item: Debug;",
       "where T::Item: Debug, T: ::core::fmt::Display"},
      // An empty `where` renders as nothing until it gains a predicate.
      {"struct S<T: Debug>(T) where;", ""},
      {"struct S<T>(T) where;", "where T: ::core::fmt::Display"},
      // Two parameters of one name: the later one decides.
      {"struct S<T, T: Debug>(T);", ""},
      {"struct S<T: Debug, T>(T);", "where T: ::core::fmt::Display"},
      {"enum E<T> { A(T) }", "where T: ::core::fmt::Display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ParsedItem parsed(c.item);
    EXPECT_EQ(print(generated_where_clause(parsed)), printed(c.clause));
  }
}

// A new predicate: the parameter's own token, then call-site tokens, except
// the second `:` of each `::`, which has the mixed-site span.
TEST(WhereClause, NewPredicatesTakeTheParameterSpans) {
  const ParsedItem parsed("struct S<T, E>(T, E) where T: 'static;");
  const TokenStream clause = generated_where_clause(parsed);
  ASSERT_EQ(print(clause), printed("where T: 'static + ::core::fmt::Display, "
                                   "E: ::core::fmt::Display"));
  EXPECT_EQ(clause[0].span, parsed.span_of("where"));
  EXPECT_EQ(clause[1].span, parsed.span_of("T", 2));  // the predicate's `T`
  const std::size_t plus = 5;                         // after `T : ' static`
  ASSERT_TRUE(clause[plus].is_punct('+'));
  EXPECT_EQ(clause[plus].span, kCallSite);
  EXPECT_EQ(clause[plus].spacing, Spacing::Alone);
  const std::size_t comma = plus + 10;  // after `:: core :: fmt :: Display`
  ASSERT_TRUE(clause[comma].is_punct(','));
  EXPECT_EQ(clause[comma].span, kCallSite);

  const SpanId path_spans[] = {kCallSite, kMixedSite, kCallSite,
                               kCallSite, kMixedSite, kCallSite,
                               kCallSite, kMixedSite, kCallSite};
  const std::size_t e = comma + 1;
  EXPECT_TRUE(clause[e].is_ident("E"));
  EXPECT_EQ(clause[e].span, parsed.span_of("E"));  // the `E` of `<T, E>`
  EXPECT_TRUE(clause[e + 1].is_punct(':'));
  EXPECT_EQ(clause[e + 1].span, kCallSite);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(clause[e + 2 + i].span, path_spans[i]) << i;
  }
  EXPECT_EQ(clause.size(), e + 11);
}

TEST(WhereClause, NewClauseGetsACallSiteWhere) {
  const ParsedItem parsed("struct Wrapper<T>(T);");
  const TokenStream clause = generated_where_clause(parsed);
  ASSERT_FALSE(clause.empty());
  EXPECT_TRUE(clause[0].is_ident("where"));
  EXPECT_EQ(clause[0].span, kCallSite);
  EXPECT_EQ(clause[1].span, parsed.span_of("T"));
}

// A bound list that ends right before `;` or `,` in the source ends in a
// joint punctuation; the bound added after it must not glue onto it.
TEST(WhereClause, AddedBoundDoesNotJoinTheLastWrittenToken) {
  for (const char* item :
       {"struct S<T>(T) where T:;", "struct S<T>(T) where T:,;",
        "struct S<'a, T>(&'a T) where T: 'a+;"}) {
    SCOPED_TRACE(item);
    const ParsedItem parsed(item);
    const TokenStream clause = generated_where_clause(parsed);
    std::size_t path = 0;
    while (path < clause.size() && clause[path].span != kMixedSite) ++path;
    ASSERT_LT(path, clause.size());
    --path;  // the joint `:` that starts `::core`
    ASSERT_GT(path, 0u);
    EXPECT_EQ(clause[path - 1].kind, TokenKind::Punct);
    EXPECT_EQ(clause[path - 1].spacing, Spacing::Alone);
  }
}

// A clause that gains nothing is the item's own tokens, record by record.
TEST(WhereClause, UnchangedClauseIsTheItemsOwnTokens) {
  const ParsedItem parsed(
      "struct S<K, V>(K, V) where K: ::std::hash::Hash + Eq, V: Clone,;");
  const TokenStream clause = generated_where_clause(parsed);
  std::size_t where = 0;
  while (!parsed.tokens[where].is_ident("where")) ++where;
  ASSERT_EQ(clause.size(), parsed.tokens.size() - 1 - where);  // all but `;`
  for (std::size_t i = 0; i < clause.size(); ++i) {
    SCOPED_TRACE(i);
    const Token& source = parsed.tokens[where + i];
    EXPECT_EQ(clause[i].kind, source.kind);
    EXPECT_EQ(clause[i].text, source.text);
    EXPECT_EQ(clause[i].punct, source.punct);
    EXPECT_EQ(clause[i].spacing, source.spacing);
    EXPECT_EQ(clause[i].span, source.span);
  }
}

// Many parameters and predicates expand in linear time: a quadratic lookup
// would take minutes here.
TEST(WhereClause, LargeClausesStayLinear) {
  constexpr int kParams = 100000;
  const std::string params = repeated(
      "struct S<", kParams, [](int i) { return "T" + std::to_string(i) + ","; },
      "> where ");
  const std::string source = repeated(
      params, kParams / 2,
      [](int i) { return "T" + std::to_string(2 * i) + ": 'static,"; }, ";");
  const ParsedItem parsed(source);
  const TokenStream clause = generated_where_clause(parsed);
  std::size_t displays = 0;
  for (const Token& token : clause)
    displays += token.is_ident("Display");
  EXPECT_EQ(displays, static_cast<std::size_t>(kParams));
}

}  // namespace
}  // namespace tellwise
