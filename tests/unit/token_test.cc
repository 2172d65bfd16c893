#include "core_text.h"
#include "syntax/token.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "lexed.h"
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
// only closed groups. Breaking it is an internal-error panic rather than a
// walk that never ends or a silently dropped delimiter, in every build (the
// release build of these tests defines NDEBUG).
TEST(TokenStreamBuilder, BreakingTheGroupInvariantIsAnInternalError) {
  auto panic_of = [](void (*build)()) -> std::string {
    try {
      build();
    } catch (const Panic& panic) {
      return panic.message.to<std::string>();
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

// Throws the internal-error Panic's message, or "no panic".
std::string panic_of(void (*build)()) {
  try {
    build();
  } catch (const Panic& panic) {
    return panic.message.to<std::string>();
  }
  return "no panic";
}

// A range keeps the groups it holds whole, drops the delimiters of those it
// cuts at either end, and comes out balanced whether appended inside an open
// group or to the stream it is read from.
TEST(TokenStream, AppendRangeKeepsWholeGroupsAndDropsCutOnes) {
  // a « b ( c ) » [ d « e » ], « and » an invisible group.
  TokenStream src;
  src.ident("a");
  src.open(Delimiter::None);
  src.ident("b");
  src.open(Delimiter::Parenthesis);
  src.ident("c");
  src.close();
  src.close();
  src.open(Delimiter::Bracket);
  src.ident("d");
  src.open(Delimiter::None);
  src.ident("e");
  src.close();
  src.close();
  const struct {
    std::size_t begin, end;
    const char* tokens;
  } cases[] = {
      {0, 99, "a « b ( c ) » [ d « e » ]"},
      {1, 7, "« b ( c ) »"},
      {2, 7, "b ( c )"},
      {4, 8, "c"},
      {7, 12, "d « e »"},
      {9, 11, "e"},
      {5, 9, "d"},
      {3, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tokens);
    TokenStream out;
    out.open(Delimiter::Brace);
    out.append_range(src, c.begin, c.end);
    out.close();
    EXPECT_EQ(lexed::render(out), std::string("{ ") + c.tokens + (*c.tokens ? " }" : "}"));
    EXPECT_TRUE(lexed::balanced(out));
  }
  TokenStream self = src;
  self.append_range(self, 1, 7);
  EXPECT_EQ(lexed::render(self), lexed::render(src) + " « b ( c ) »");
  EXPECT_TRUE(lexed::balanced(self));
}

// Templates lex as the language lexes them: operators as runs of joint
// punctuation ending alone, numbers and character literals as literals.
TEST(Quote, LexesTemplatesAsTheLanguageDoes) {
  struct Case {
    const char* text;
    const char* tokens;  // lexed::render: a joint punctuation is followed by `~`
  };
  const Case cases[] = {
      {"if a == b && c <= 0..n { x += 1 }",
       "if a =~ = b &~ & c <~ = 0 .~ . n { x +~ = 1 }"},
      {"a<<=b>>=c..=d...e!=f||g->h=>i::j<-k",
       "a <~ <~ = b >~ >~ = c .~ .~ = d .~ .~ . e !~ = f |~ | g -~ > h =~ > i :~ : j <~ - k"},
      // Punctuation that forms no operator stays alone, as the generated
      // code has it: `>;`, `&'`, and `::<` is `::` then `<`.
      {"Vec::<u8>; &'a T; #[x]", "Vec :~ : < u8 > ; & '~ a T ; # [ x ]"},
      {"'a' '\\'' 'static 1u8 0x1f 1.5 \"s\\\"t\"", "'a' '\\'' '~ static 1u8 0x1f 1.5 \"s\\\"t\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TokenStream quoted;
    quoted.quote(c.text);
    EXPECT_EQ(lexed::render(quoted), c.tokens);
  }
}

// Written with a space after each operator, a template quotes to exactly
// what the lexer of Rust source text makes of it, token for token.
TEST(Quote, AgreesWithTheSourceLexerOnEveryOperatorAndLiteral) {
  const char* const templates[] = {
      "a :: b -> c => d == e != f <= g >= h && i || j << k >> l .. m ... n ..= o",
      "a += b -= c *= d /= e %= f ^= g &= h |= i <<= j >>= k <- l",
      "# ! ? ~ @ $ ; , . : = < > + - * / % ^ & | '_ 'a",
      "f(a, [b], { c }) 0 1u8 0x1f 1.5 'c' '\\n' \"s\"",
  };
  for (const char* text : templates) {
    SCOPED_TRACE(text);
    TokenStream quoted;
    quoted.quote(text);
    const lexed::Lexed lexed = lexed::lex_text(text);
    ASSERT_FALSE(lexed.result.error.has_value());
    EXPECT_EQ(lexed::render(quoted), lexed::render(lexed.result.tokens));
    EXPECT_TRUE(lexed::same_tokens(quoted, lexed.result.tokens));
  }
}

// What quote() cannot write as the language would is an internal error, not
// other tokens.
TEST(Quote, RefusesWhatItCannotWrite) {
  const std::string head = "tellwise: internal error: assertion failed: ";
  struct Case {
    const char* name;
    void (*build)();
    const char* condition;
  };
  const Case cases[] = {
      {"a line comment", [] { TokenStream().quote("a // b"); },
       "c != '/' || i + 1 == n || (p[i + 1] != '/' && p[i + 1] != '*')"},
      {"a block comment", [] { TokenStream().quote("a /* b */"); },
       "c != '/' || i + 1 == n || (p[i + 1] != '/' && p[i + 1] != '*')"},
      {"a byte string", [] { TokenStream().quote("b\"x\""); },
       "j == n || (p[j] != '\"' && p[j] != '\\'' && p[j] != '#')"},
      {"a raw identifier", [] { TokenStream().quote("r#type"); },
       "j == n || (p[j] != '\"' && p[j] != '\\'' && p[j] != '#')"},
      {"an unterminated string", [] { TokenStream().quote("\"open"); }, "j < n"},
      {"a lone quote", [] { TokenStream().quote("a '"); }, "j < n"},
      {"a backslash", [] { TokenStream().quote("a \\ b"); },
       "char_is(c, kPunctChar)"},
      {"a non-ASCII character", [] { TokenStream().quote("\xc3\xa9"); },
       "char_is(c, kPunctChar)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panic_of(c.build), head + c.condition);
  }
}

}  // namespace
}  // namespace tellwise
