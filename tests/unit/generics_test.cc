// The generics split of an impl header: lifetimes first, no defaults, the
// source's commas, one call-site comma where the reordering needs it.
#include "core_text.h"
#include "syntax/generics.h"

#include <gtest/gtest.h>

#include <string>

#include "expand_fixture.h"
#include "text/printer.h"

namespace tellwise {
namespace {

using expand_test::ParsedItem;
using expand_test::printed;

// `struct S<generics>;` (no generics when `generics` is null).
std::string struct_source(const char* generics) {
  // Adding a null pointer to a string would be undefined, so null is tested first. `<>` takes the
  // other branch and gives `struct S<>;`, an empty list that must still print as nothing.
  return generics == nullptr ? "struct S;" : std::string("struct S") + generics + ";";
}

// Each row gives the source list, then what follows `impl`, then what follows the type name, where
// bounds, attributes and `const` drop out. In `<T, 'a>` the lifetime moves ahead: one comma is
// added after `'a`, and the source comma after `T` stays, giving `<'a, T, >`.
TEST(GenericsTest, Split) {
  const struct {
    const char* generics;
    const char* impl_generics;
    const char* type_generics;
  } cases[] = {
      {nullptr, "", ""},
      {"<>", "", ""},
      {"<T>", "<T>", "<T>"},
      {"<'a>", "<'a>", "<'a>"},
      {"<'a, T: Clone, const N: usize = 4>", "<'a, T: Clone, const N: usize>",
       "<'a, T, N>"},
      {"<T = u8, U: Copy = u8,>", "<T, U: Copy,>", "<T, U,>"},
      {"<T:, 'a:, 'b: 'a + 'static>", "<'a, 'b: 'a + 'static, T, >",
       "<'a, 'b, T, >"},
      {"<T: 'a + ?Sized +>", "<T: 'a + ?Sized +>", "<T>"},
      {"<T, 'a>", "<'a, T, >", "<'a, T, >"},
      {"<T, 'a,>", "<'a, T, >", "<'a, T, >"},
      {"<T, 'a, U, 'b>", "<'a, 'b, T, U, >", "<'a, 'b, T, U, >"},
      {"<const N: usize, T>", "<const N: usize, T>", "<N, T>"},
      {"<#[cfg(a)] 'a: 'b, #[cfg(b)] T: ?Sized = u8,"
       " #[cfg(c)] const N: usize = { 4 }>",
       "<#[cfg(a)] 'a: 'b, #[cfg(b)] T: ?Sized, #[cfg(c)] const N: usize>",
       "<'a, T, N>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generics == nullptr ? "(none)" : c.generics);
    const ParsedItem p(struct_source(c.generics));
    // The calls below dereference the item, so a row that does not parse ends the whole test here.
    ASSERT_TRUE(p.item);
    TokenStream impl_generics, type_generics;
    append_impl_generics(*p.item, impl_generics);
    append_type_generics(*p.item, type_generics);
    EXPECT_EQ(print(impl_generics), printed(c.impl_generics));
    EXPECT_EQ(print(type_generics), printed(c.type_generics));
  }
}

TEST(GenericsTest, SourceTokensKeepSpansAndTheAddedCommaIsCallSite) {
  const ParsedItem p(struct_source("<T: Copy, 'a>"));
  ASSERT_TRUE(p.item);
  for (const auto append : {append_impl_generics, append_type_generics}) {
    TokenStream out;
    out.ident("before");
    append(*p.item, out);
    ASSERT_TRUE(out[0].is_ident("before"));  // appends, keeps what was there
    // `<` ... `'a` then the added `,`, then `T` ... `>`.
    std::size_t comma = 0;
    // The first comma found is the added one: `'a` now leads the list, and the comma written after
    // `T: Copy` comes later. Index 0 holds `before`, so 0 can stand for "not found".
    for (std::size_t i = 1; i < out.size(); ++i) {
      if (out[i].is_punct(',')) {
        comma = i;
        break;
      }
    }
    ASSERT_NE(comma, 0u);
    EXPECT_EQ(out[comma].span, kCallSite);
    EXPECT_EQ(out[comma].spacing, Spacing::Alone);
    EXPECT_EQ(out[1].span, p.tokens[p.item->generics.lt].span);
    EXPECT_EQ(out[out.size() - 1].span, p.tokens[p.item->generics.gt].span);
    // Apart from the added comma, a call-site span here would mean a token that was made up
    // instead of copied from the source.
    for (std::size_t i = 1; i < out.size(); ++i) {
      if (i != comma) {
        EXPECT_NE(out[i].span, kCallSite) << i;
      }
    }
  }
}

}  // namespace
}  // namespace tellwise
