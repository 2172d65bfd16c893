#include "syntax/token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "syntax/error.h"

namespace tellwise {
namespace {

// A span id and a token index are made from a number, or from each other,
// only when asked.
static_assert(!std::is_convertible_v<TokenIndex, SpanId>);
static_assert(!std::is_convertible_v<SpanId, TokenIndex>);
static_assert(!std::is_convertible_v<std::uint32_t, SpanId>);
static_assert(!std::is_convertible_v<std::uint32_t, TokenIndex>);
static_assert(!std::is_convertible_v<SpanId, std::uint32_t>);

TEST(SameToken, EachSamenessComparesItsOwnFields) {
  Token punct;
  punct.kind = TokenKind::Punct;
  punct.punct = ':';
  punct.spacing = Spacing::Joint;
  punct.span = SpanId{4};
  struct Case {
    const char* what;
    void (*change)(Token&);
    bool printed, spaced, exact;  // still the same at each sameness
  };
  const Case cases[] = {
      {"nothing", [](Token&) {}, true, true, true},
      {"span", [](Token& t) { t.span = SpanId{5}; }, true, true, false},
      {"resolution", [](Token& t) { t.resolved = kCallSite; }, true, true, false},
      {"spacing", [](Token& t) { t.spacing = Spacing::Alone; }, true, false, false},
      {"character", [](Token& t) { t.punct = ';'; }, false, false, false},
      {"kind", [](Token& t) { t.kind = TokenKind::Ident; }, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Token other = punct;
    c.change(other);
    EXPECT_EQ(same_token(punct, other, Sameness::Printed), c.printed);
    EXPECT_EQ(same_token(punct, other, Sameness::Spaced), c.spaced);
    EXPECT_EQ(same_token(punct, other, Sameness::Exact), c.exact);
  }

  TokenStream groups;
  groups.open(Delimiter::Parenthesis);
  groups.close();
  groups.open(Delimiter::Bracket);
  groups.open(Delimiter::Bracket);
  groups.close();
  groups.close();
  EXPECT_FALSE(same_token(groups[0], groups[2], Sameness::Printed));  // delimiter
  EXPECT_FALSE(same_token(groups[2], groups[3], Sameness::Printed));  // partner
  EXPECT_TRUE(same_token(groups[0], groups[0], Sameness::Exact));
}

// The builder's invariant: every group closes, and a walk or an append meets
// only closed groups. Where the checks are compiled in, breaking it is an
// internal-error panic rather than a walk that never ends or a silently
// dropped delimiter.
TEST(TokenStreamBuilder, BreakingTheGroupInvariantIsAnInternalError) {
  if (!kInvariantChecks) GTEST_SKIP() << "invariant checks are compiled out";
  auto panic_of = [](void (*build)()) -> std::string {
    try {
      build();
    } catch (const Panic& panic) {
      return panic.message;
    }
    return "no panic";
  };
  const std::string head = "tellwise: internal error: assertion failed: ";
  EXPECT_EQ(panic_of([] {
              TokenStream ts;
              ts.ident("a");
              ts.open(Delimiter::Brace);
              ts.ident("b");
              std::size_t i = 0;
              while (i < ts.size()) i = ts.next(i);  // the walk reaches the open group
            }),
            head + "tokens_[i].partner != kNone");
  EXPECT_EQ(panic_of([] {
              TokenStream ts;
              ts.open(Delimiter::Parenthesis);
              ts.close();
              ts.close();
            }),
            head + "!open_stack_.empty()");
  EXPECT_EQ(panic_of([] {
              TokenStream open;
              open.open(Delimiter::Bracket);
              TokenStream out;
              out.append(open);
            }),
            head + "other.open_stack_.empty()");
  EXPECT_EQ(panic_of([] {
              TokenStream open;
              open.open(Delimiter::Bracket);
              TokenStream out;
              out.append(std::move(open));
            }),
            head + "other.open_stack_.empty()");
}

}  // namespace
}  // namespace tellwise
