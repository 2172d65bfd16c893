#include "core_text.h"
#include "expand/prelude.h"

#include <string>

#include <gtest/gtest.h>

#include "expand_fixture.h"
#include "syntax/error.h"

namespace tellwise {
namespace {

// The shared traits are imported without a name, from `::tellwise` unless
// the item names the crate: its path keeps the tokens as written, or comes
// from a string with the string's span. Everything else is at the call site.
TEST(Prelude, ImportsTheSharedTraitsFromTheCratePath) {
  struct Case {
    const char* item;
    const char* path;       // as the prelude renders it
    bool path_from_source;  // whether the path's tokens are the item's
    const char* renamed = "";  // the manifest's name for tellwise
  };
  const Case cases[] = {
      {"struct S;", ":~ : tellwise", false},
      {"struct S;", ":~ : errs", false, "errs"},
      {"#[tellwise(crate = ::other)] struct S;", ":~ : other", true, "errs"},
      // A name that is no crate name is not written out.
      {"struct S;", ":~ : tellwise", false, "a b"},
      {"#[tellwise(crate = ::errs)] struct S;", ":~ : errs", true},
      {"#[tellwise(crate = my::errs)] struct S;", "my :~ : errs", true},
      {"#[tellwise(crate = \"::my::errs\")] struct S;", ":~ : my :~ : errs", true},
      // The last option counts: the bridge puts one for a renamed
      // dependency before the item's own.
      {"#[tellwise(crate = ::a)] #[tellwise(crate = ::b)] struct S;", ":~ : b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const expand_test::ParsedItem parsed(c.item);
    ASSERT_TRUE(parsed.item);
    Result<FacadePath> facade = read_facade_path(*parsed.item, c.renamed);
    ASSERT_TRUE(facade.ok());
    const TokenStream prelude = specialization(*parsed.item->tokens, facade.value());
    EXPECT_EQ(lexed::render(prelude), std::string("use ") + c.path +
                                          " :~ : __private :~ : { DisplayToTellwise as _ , "
                                          "PathToTellwise as _ } ;");
    std::size_t source_spans = 0;
    for (const Token& t : prelude) source_spans += t.span != kCallSite ? 1 : 0;
    EXPECT_EQ(source_spans != 0, c.path_from_source);
  }
}

// An option that names no path is an error over its attribute, and is not
// read as the type's text.
TEST(Prelude, ACrateOptionWithoutAPathIsAnErrorAtItsAttribute) {
  for (const char* item :
       {"#[tellwise(crate)] struct S;", "#[tellwise(crate = )] struct S;",
        "#[tellwise(crate = 5)] struct S;", "#[tellwise(crate = a::)] struct S;",
        "#[tellwise(crate = \"a b\")] struct S;", "#[tellwise(crate = \"a::{b}\")] struct S;",
        "#[tellwise(crate = a, b)] struct S;"}) {
    SCOPED_TRACE(item);
    const expand_test::ParsedItem parsed(item);
    ASSERT_TRUE(parsed.item);
    Result<FacadePath> facade = read_facade_path(*parsed.item);
    ASSERT_FALSE(facade.ok());
    const ErrorMessage& message = facade.error().messages.front();
    EXPECT_EQ(message.text,
              "`#[tellwise(crate = ...)]` names the path of the tellwise crate, as in "
              "`#[tellwise(crate = ::tellwise)]` or `#[tellwise(crate = my_errors::tellwise)]`");
    const Attribute& attr = parsed.item->attrs.front();
    EXPECT_EQ(message.start, (*parsed.item->tokens)[attr.tokens.begin].span);
  }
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
