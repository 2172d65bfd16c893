#include "expand/prelude.h"

#include <gtest/gtest.h>

#include "expand_fixture.h"
#include "syntax/error.h"

namespace tellwise {
namespace {

using expand_test::all_spans_are;

TEST(Prelude, SixItemsTokenByToken) {
  const TokenStream prelude = specialization();
  EXPECT_EQ(
      lexed::render(prelude),
      "trait DisplayToTellwise { fn __tellwise_display ( & self ) -~ > Self ; "
      "} "
      "impl < T : :~ : core :~ : fmt :~ : Display + ? :~ : core :~ : marker :~ : Sized > DisplayToTellwise for & T "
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
  EXPECT_TRUE(all_spans_are(prelude, kCallSite));
}

// Without std the prelude keeps only the Display helper: no `std` crate,
// no path trait, the rest token for token as with std.
TEST(Prelude, WithoutStdEndsBeforeTheStdCrate) {
  DeriveOptions no_std;
  no_std.with_std = false;
  const TokenStream prelude = specialization(no_std);
  const std::string with_std = lexed::render(specialization());
  const std::size_t std_part = with_std.find(" extern crate std ;");
  ASSERT_NE(std_part, std::string::npos);
  EXPECT_EQ(lexed::render(prelude), with_std.substr(0, std_part));
  for (const Token& t : prelude) {
    EXPECT_FALSE(t.is_ident("std") || t.is_ident("PathToTellwise")) << t.text;
  }
  EXPECT_TRUE(all_spans_are(prelude, kCallSite));
}

TEST(JoinPaths, EachSeparatorIsJointCallSiteThenAloneMixedSite) {
  struct Case {
    std::vector<std::string_view> names;
    const char* described;
  };
  const Case cases[] = {
      {{"core", "fmt", "Display"}, ":~ : core :~ : fmt :~ : Display"},
      {{"x"}, ":~ : x"},
  };
  for (const Case& c : cases) {
    const TokenStream path = join_paths(c.names);
    EXPECT_EQ(lexed::render(path), c.described);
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
  try {
    (void)join_paths({});
    ADD_FAILURE() << "no panic";
  } catch (const Panic& panic) {
    EXPECT_EQ(panic.message, "assertion failed: !name_segments.is_empty()");
  }
}

}  // namespace
}  // namespace tellwise
