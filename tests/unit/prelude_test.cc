/*
 * Pins down the tokens that specialization() and join_paths() build, with their spans and spacing.
 * Streams are compared first as rendered text, in which a joint punctuation is followed by `~` and
 * spans do not show. Spans are then checked record by record, since two streams with equal text
 * can still differ there. The prelude is covered both with and without std, and join_paths() also
 * for the empty list it refuses.
 */
#include "core_text.h"
#include "expand/prelude.h"

#include <gtest/gtest.h>

#include "expand_fixture.h"
#include "syntax/error.h"

namespace tellwise {
namespace {

TEST(Prelude, SixItemsTokenByToken) {
  const SpanId deriving_type{7};
  const TokenStream prelude = specialization(deriving_type);
  EXPECT_EQ(
      lexed::render(prelude),
      "trait DisplayToTellwise { fn __tellwise_display ( & self ) -~ > Self ; "
      "} "
      "impl < T : std :~ : fmt :~ : Display + ? std :~ : marker :~ : Sized > DisplayToTellwise for & T "
      "{ fn __tellwise_display ( & self ) -~ > Self { self } } "
      "extern crate std ; "
      "trait PathToTellwise "
      "{ fn __tellwise_display ( & self ) -~ > std :~ : path :~ : Display < '~ "
      "_ > ; } "
      "impl PathToTellwise for std :~ : path :~ : Path "
      "{ fn __tellwise_display ( & self ) -~ > std :~ : path :~ : Display < '~ "
      "_ > "
      "{ self . display ( ) } } "
      "impl PathToTellwise for std :~ : path :~ : PathBuf "
      "{ fn __tellwise_display ( & self ) -~ > std :~ : path :~ : Display < '~ "
      "_ > "
      "{ self . display ( ) } }");
}

// The impl of `DisplayToTellwise`, its body included, is located at the
// deriving type (so the compiler's note on a field that does not print
// points there); everything else is at the call site.
TEST(Prelude, OnlyTheDisplayImplCarriesTheDerivingTypesSpan) {
  // The id has to differ from kCallSite, or the loop below could not tell the two kinds of token
  // apart.
  const SpanId deriving_type{7};
  const TokenStream prelude = specialization(deriving_type);
  // The first `impl` belongs to DisplayToTellwise; the two path impls come later. The size bound
  // lets a stream with no `impl` run through to the assertion instead of reading past the end.
  std::size_t impl_begin = 0;
  while (impl_begin < prelude.size() && !prelude[impl_begin].is_ident("impl")) ++impl_begin;
  // The search starts at the impl because the trait before it has a brace group of its own.
  std::size_t body = impl_begin;
  while (body < prelude.size() && !prelude[body].is_open(Delimiter::Brace)) ++body;
  ASSERT_LT(body, prelude.size());
  // Steps from the opening brace over the whole group, nested `{ self }` included, so the range is
  // half-open and ends just after the impl's closing brace.
  const std::size_t impl_end = prelude.next(body);
  for (std::size_t i = 0; i < prelude.size(); ++i) {
    const bool in_impl = i >= impl_begin && i < impl_end;
    EXPECT_EQ(prelude[i].span, in_impl ? deriving_type : kCallSite)
        << "record " << i << " `" << prelude[i].text << "`";
  }
}

// Without std the prelude keeps only the Display helper: no `std` crate,
// no path trait, and its impl spells the bound from `::core` at the call
// site.
TEST(Prelude, WithoutStdKeepsOnlyTheDisplayHelper) {
  DeriveOptions no_std;
  no_std.with_std = false;
  const TokenStream prelude = specialization(SpanId{7}, no_std);
  EXPECT_EQ(lexed::render(prelude),
            "trait DisplayToTellwise { fn __tellwise_display ( & self ) -~ > Self ; } "
            "impl < T : :~ : core :~ : fmt :~ : Display + ? :~ : core :~ : marker :~ : Sized > "
            "DisplayToTellwise for & T "
            "{ fn __tellwise_display ( & self ) -~ > Self { self } }");
  for (const Token& t : prelude) {
    EXPECT_FALSE(t.is_ident("std") || t.is_ident("PathToTellwise")) << t.text;
  }
  // The span 7 passed in must turn up nowhere, not even on the Display impl that carries it when
  // std is on.
  EXPECT_TRUE(expand_test::all_spans_are(prelude, kCallSite));
}

TEST(JoinPaths, EachSeparatorIsJointCallSiteThenAloneMixedSite) {
  struct Case {
    Vector<StringView> names;
    const char* described;
  };
  const Case cases[] = {
      {{"core", "fmt", "Display"}, ":~ : core :~ : fmt :~ : Display"},
      {{"x"}, ":~ : x"},
  };
  for (const Case& c : cases) {
    const TokenStream path = join_paths(c.names);
    EXPECT_EQ(lexed::render(path), c.described);
    // Each name gives three records, colon, colon and identifier, so three names give nine.
    // Stopping here on a mismatch keeps the `i + 1` and `i + 2` reads in range.
    ASSERT_EQ(path.size(), 3 * c.names.size());
    for (std::size_t i = 0; i < path.size(); i += 3) {
      EXPECT_EQ(path[i].spacing, Spacing::Joint);
      EXPECT_EQ(path[i].span, kCallSite);
      EXPECT_EQ(path[i + 1].spacing, Spacing::Alone);
      EXPECT_EQ(path[i + 1].span, kMixedSite);
      EXPECT_EQ(path[i + 2].kind, TokenKind::Ident);
      EXPECT_EQ(path[i + 2].span, kCallSite);
    }
  }
}

TEST(JoinPaths, EmptyNameListFailsTheAssertion) {
  // The failed assertion surfaces as a thrown Panic, so the line after the call is reached only if
  // the empty list was accepted.
  try {
    (void)join_paths({});
    ADD_FAILURE() << "no panic";
  } catch (const Panic& panic) {
    EXPECT_EQ(panic.message, "assertion failed: !name_segments.is_empty()");
  }
}

}  // namespace
}  // namespace tellwise
