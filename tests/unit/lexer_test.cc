/*
 * Checks the lexer from source text to tokens, spans and errors, and the printer as its inverse.
 * Most tests pass a text through `lex_text`, which returns the tokens together with the span table
 * that their span ids index, and compare the rendered tokens or the positions behind those ids.
 * Partner links between delimiters are checked for failed inputs as well as good ones. The later
 * tests use generated input: deep nesting, large texts timed against smaller ones, and random
 * texts that are lexed, printed and lexed again.
 */
#include "core_text.h"
#include "text/lexer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "lexed.h"
#include "syntax/literal.h"
#include "text/printer.h"

namespace tellwise {
namespace {

using lexed::balanced;
using lexed::lex_text;
using lexed::render;

// A lexing error replaces the tokens in the result, so a case that unexpectedly fails shows its
// message in the mismatch instead of a partial stream.
std::string lex_render(std::string_view text) {
  lexed::Lexed l = lex_text(text);
  if (l.result.error) return "error: " + l.result.error->message;
  return render(l.result.tokens);
}

TEST(Lexer, Tokens) {
  const struct {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"pub struct Foo;", "pub struct Foo ;"},
      {"r#type _ _x caf\xC3\xA9 \xCE\x94x", "r#type _ _x caf\xC3\xA9 \xCE\x94x"},
      {"fn f<'a>(x: &'a str) -> &'static u8", "fn f < '~ a > ( x : & '~ a str ) -~ > & '~ static u8"},
      {"'_ 'r#a", "'~ _ '~ r#a"},
      {"'c' '\\n' '\\'' '\\u{1F600}' b'x' b'\\xFF'", "'c' '\\n' '\\'' '\\u{1F600}' b'x' b'\\xFF'"},
      {R"("s" "a\"b" r"raw" r##"a"#b"## b"by" br#"rb"# c"c" cr"rc")",
       R"("s" "a\"b" r"raw" r##"a"#b"## b"by" br#"rb"# c"c" cr"rc")"},
      {"\"multi\nline\"", "\"multi\nline\""},
      {"1 1_000 0x1F 0o17 0b1010 1u8 0xFFu32 1.5 1.5e3 1e-9 2.5E+3f64 1f32 1.",
       "1 1_000 0x1F 0o17 0b1010 1u8 0xFFu32 1.5 1.5e3 1e-9 2.5E+3f64 1f32 1."},
      {"1..2 1.foo() 2.e3 x.0.1 1.0.max", "1 .~ . 2 1 . foo ( ) 2 . e3 x . 0.1 1.0 . max"},
      {"\"s\"suffix 'c'x", "\"s\"suffix 'c'x"},
      {"(a [b {c}])", "( a [ b { c } ] )"},
      {"a::b => x?; +=-", "a :~ : b =~ > x ?~ ; +~ =~ -"},
      {"+/**/+ + +", "+ + + +"},
      {"- -1 -x", "- - 1 - x"},
      {"&&x", "&~ & x"},
      {"$x ~ @ ^ % |", "$ x ~ @ ^ % |"},
      {"a // comment\nb /* block /* nested */ still */ c", "a b c"},
      {"//// not doc\n/***/ /**/ /*** not doc */ x", "x"},
      {"#!/usr/bin/env run\nfn", "fn"},
      {"#![allow(x)]", "#~ ! [ allow ( x ) ]"},
      {"\xEF\xBB\xBFx", "x"},
      {"a\r\nb\u2028c\tx", "a b c x"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lex_render(c.source), c.tokens) << c.source;
  }
}

// Doc comments arrive the way the compiler hands them to a derive: `#`
// alone (then `!` for inner ones) and `[doc = "text"]`.
TEST(Lexer, DocComments) {
  // The comment's text is kept verbatim, including the leading stars of a block's lines. A
  // carriage return is dropped only as part of a line ending: `/// crlf\r\n` loses it, while the
  // one that ends the input without a newline stays.
  const struct {
    const char* source;
    bool inner;
    std::string text;
  } cases[] = {
      {"/// hello", false, " hello"},
      {"///no space", false, "no space"},
      {"///", false, ""},
      {"/// say \"hi\" \\ {x}\t\r", false, " say \"hi\" \\ {x}\t\r"},
      {"/// crlf\r\n", false, " crlf"},
      {"//! inner", true, " inner"},
      {"/** block */", false, " block "},
      {"/**\n * two\n * lines\n */", false, "\n * two\n * lines\n "},
      {"/** a /* nested */ b */", false, " a /* nested */ b "},
      {"/*! inner block */", true, " inner block "},
      {"/*!*/", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    lexed::Lexed l = lex_text(c.source);
    ASSERT_FALSE(l.result.error);
    const TokenStream& ts = l.result.tokens;
    // An outer comment gives `#`, `[`, `doc`, `=`, the literal and `]`, which is six tokens; an
    // inner one adds `!` after the `#`.
    ASSERT_EQ(ts.size(), c.inner ? 7u : 6u);
    std::size_t i = 0;
    EXPECT_TRUE(ts[i].is_punct('#'));
    EXPECT_EQ(ts[i].spacing, Spacing::Alone);
    if (c.inner) {
      // Moving the index past the `!` lets the offsets below serve both forms.
      ++i;
      EXPECT_TRUE(ts[i].is_punct('!'));
      EXPECT_EQ(ts[i].spacing, Spacing::Alone);
    }
    EXPECT_TRUE(ts[i + 1].is_open(Delimiter::Bracket));
    EXPECT_TRUE(ts[i + 2].is_ident("doc"));
    EXPECT_TRUE(ts[i + 3].is_punct('='));
    EXPECT_EQ(ts[i + 3].spacing, Spacing::Alone);
    ASSERT_EQ(ts[i + 4].kind, TokenKind::Literal);
    EXPECT_EQ(ts[i + 4].text[0], '"');  // a plain literal
    // The literal is compared by its decoded value, since quotes and backslashes in a comment have
    // to be escaped to fit in a string literal.
    EXPECT_EQ(lexed::string_value(ts[i + 4].text.to<std::string_view>()), c.text);
    EXPECT_EQ(ts[i + 5].kind, TokenKind::Close);
    EXPECT_TRUE(balanced(ts));
  }
  // A punctuation before a doc comment is alone: the comment is no operator.
  EXPECT_EQ(lex_render("+/// x\n"), "+ # [ doc = \" x\" ]");
}

TEST(Lexer, SpansHaveLinesAndCharacterColumns) {
  lexed::Lexed l = lex_text("fn f(\n\tx: caf\xC3\xA9, y\n) {}\n/// doc\n'a");
  ASSERT_FALSE(l.result.error);
  const TokenStream& ts = l.result.tokens;
  struct Expected {
    const char* render;
    SourceSpan span;
  };
  // Lines and columns start at 1 and the end is exclusive. Columns count characters, not bytes:
  // `café` takes five bytes but spans columns 5 to 9, and the tab before `x` counts as one. Both
  // delimiters of a group carry the range of the whole group, so `(` and `)` share 1:5 to 3:2. The
  // tokens made from a doc comment each cover the entire comment.
  const Expected expected[] = {
      {"fn", {{1, 1}, {1, 3}}},   {"f", {{1, 4}, {1, 5}}},
      {"(", {{1, 5}, {3, 2}}},    {"x", {{2, 2}, {2, 3}}},
      {":", {{2, 3}, {2, 4}}},    {"caf\xC3\xA9", {{2, 5}, {2, 9}}},
      {",", {{2, 9}, {2, 10}}},   {"y", {{2, 11}, {2, 12}}},
      {")", {{1, 5}, {3, 2}}},    {"{", {{3, 3}, {3, 5}}},
      {"}", {{3, 3}, {3, 5}}},    {"#", {{4, 1}, {4, 8}}},
      {"[", {{4, 1}, {4, 8}}},    {"doc", {{4, 1}, {4, 8}}},
      {"=", {{4, 1}, {4, 8}}},    {"\" doc\"", {{4, 1}, {4, 8}}},
      {"]", {{4, 1}, {4, 8}}},    {"'~", {{5, 1}, {5, 2}}},
      {"a", {{5, 2}, {5, 3}}},
  };
  ASSERT_EQ(ts.size(), std::size(expected));
  for (std::size_t i = 0; i < ts.size(); ++i) {
    SCOPED_TRACE(expected[i].render);
    EXPECT_EQ(render(ts[i]), expected[i].render);
    const SourceSpan& s = l.spans[ts[i].span];
    EXPECT_EQ(s.start.line, expected[i].span.start.line);
    EXPECT_EQ(s.start.column, expected[i].span.start.column);
    EXPECT_EQ(s.end.line, expected[i].span.end.line);
    EXPECT_EQ(s.end.column, expected[i].span.end.column);
  }
  // Every token has a span of its own.
  for (std::size_t i = 0; i < ts.size(); ++i) {
    // Closing delimiters are left out because they share the span of their opener. The comparison
    // is between ids, not positions: the tokens of a doc comment cover the same range and must
    // still have different ids.
    if (ts[i].kind == TokenKind::Close) continue;
    for (std::size_t j = i + 1; j < ts.size(); ++j) {
      if (ts[j].kind != TokenKind::Close) {
        EXPECT_NE(ts[i].span, ts[j].span);
      }
    }
  }
}

TEST(Lexer, ErrorsCarryTheirLocation) {
  const struct {
    const char* source;
    const char* message;
    std::uint32_t line, column;
  } cases[] = {
      {"a \"open", "unterminated double quote string", 1, 3},
      {"x\n  /* open /* nested */", "unterminated block comment", 2, 3},
      {"/** open", "unterminated block doc comment", 1, 1},
      {"r#\"open\"", "unterminated raw string", 1, 1},
      {"'''", "unescaped quote in a literal", 1, 2},
      {"r##a", "found invalid character; only `#` is allowed in raw string delimitation", 1, 1},
      {"'a", "", 0, 0},  // a lifetime, not an error
      {"'", "unterminated character literal", 1, 1},
      {"b'", "unterminated byte constant", 1, 1},
      {"''", "empty character literal", 1, 1},
      {"'ab'", "character literal may only contain one codepoint", 1, 1},
      {"'1a", "lifetimes cannot start with a number", 1, 1},
      {"\"ok\" \"\\q\"", "unknown character escape", 1, 7},
      {"\"a\nb\\x80\"", "out of range hex escape: must be at most \\x7F", 2, 2},
      {"b\"\xC3\xA9\"", "non-ASCII character in a byte literal", 1, 3},
      {"c\"a\\0\"", "null characters in C string literals are not supported", 1, 4},
      {"'\n'", "character constant must be escaped", 1, 2},
      {"(]", "mismatched closing delimiter: `]`, expected `)`", 1, 2},
      {"{\n  (\n}", "mismatched closing delimiter: `}`, expected `)`", 3, 1},
      {"a )", "unexpected closing delimiter: `)`", 1, 3},
      {"fn f() {\n", "unclosed delimiter `{`", 1, 8},
      {"ok \xC3\xA9 \xFF", "invalid UTF-8", 1, 6},
      {"x\n\xE2\x82", "invalid UTF-8", 2, 1},
      {"a \\ b", "unknown start of token: \\", 1, 3},
      {"a \xE2\x82\xAC", "unknown start of token: \xE2\x82\xAC", 1, 3},
      {"\x01", "unknown start of token: \\u{1}", 1, 1},
      {"0x", "no valid digits found for number", 1, 1},
      {"0b12", "invalid digit for a base 2 literal", 1, 1},
      {"0x1.5", "hexadecimal float literal is not supported", 1, 1},
      {"1e", "expected at least one digit in exponent", 1, 1},
      {"1.5e+", "expected at least one digit in exponent", 1, 1},
      {"r#self", "`self` cannot be a raw identifier", 1, 1},
      {"r#_", "`_` cannot be a raw identifier", 1, 1},
      {"foo\"x\"", "prefix `foo` is unknown", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    lexed::Lexed l = lex_text(c.source);
    // Checked before the error is looked at, because the tokens that come back beside an error
    // must still have partner indices that are in range and point at each other.
    EXPECT_TRUE(balanced(l.result.tokens));
    if (c.line == 0) {
      EXPECT_FALSE(l.result.error);
      continue;
    }
    // Stops this test on a missing error, since the lines below read through it.
    ASSERT_TRUE(l.result.error);
    EXPECT_EQ(l.result.error->message, c.message);
    EXPECT_EQ(l.result.error->at.line, c.line);
    EXPECT_EQ(l.result.error->at.column, c.column);
  }
}

TEST(Lexer, DeepNestingWithoutRecursion) {
  const std::size_t depth = 100000;
  const std::string text = std::string(depth, '(') + "x" + std::string(depth, ')');
  lexed::Lexed l = lex_text(text);
  ASSERT_FALSE(l.result.error);
  const TokenStream& ts = l.result.tokens;
  ASSERT_EQ(ts.size(), 2 * depth + 1);
  EXPECT_TRUE(balanced(ts));
  // The outermost pair encloses everything, so its partner is the last index, 2 * depth. Its span
  // ends one past the last of the 2 * depth + 1 characters, and with columns starting at 1 that is
  // 2 * depth + 2.
  EXPECT_EQ(ts[0].partner, 2 * depth);
  EXPECT_EQ(l.spans[ts[0].span].end.column, 2 * depth + 2);
  EXPECT_EQ(print(ts).size(), text.size() + 1);

  lexed::Lexed open = lex_text(std::string(depth, '['));
  ASSERT_TRUE(open.result.error);
  // With no bracket closed, the one reported is the innermost, the last opened, and so its column
  // equals the depth. The first bracket would give column 1.
  EXPECT_EQ(open.result.error->at.column, depth);
  EXPECT_TRUE(balanced(open.result.tokens));
}

// Linear time, judged by the ratio of two sizes rather than a time limit,
// which a loaded machine or a sanitizer build would break: `factor` times the
// input may take about `factor` times as long (a quadratic lexer would take
// its square). The limit of three times that leaves room for a machine whose
// other work slows one run more than the other, and still fails a quadratic
// lexer. Both inputs of many tokens are too large for the caches, so that
// the larger one does not pay alone for leaving them.
TEST(Lexer, LargeInputsInLinearTime) {
  // The fastest of three runs: a busy machine only ever slows a run down,
  // so the minimum is the figure it disturbs least.
  const auto seconds_to_lex = [](const std::string& text, std::size_t tokens) {
    double fastest = 0;
    for (int run = 0; run < 3; ++run) {
      // Only the call to the lexer lies between the two clock readings; the checks, and the
      // release of the tokens, fall outside the measured time.
      const auto start = std::chrono::steady_clock::now();
      lexed::Lexed l = lex_text(text);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_FALSE(l.result.error);
      EXPECT_EQ(l.result.tokens.size(), tokens);
      // The first run sets the value, as the initial 0 would otherwise stay the minimum.
      if (run == 0 || seconds < fastest) fastest = seconds;
    }
    return fastest;
  };
  // Nine tokens whatever `n` is: six from the doc comment, then `struct`, `S` and `;`. The test
  // grows the length of a single token here, not the number of tokens.
  const auto doc = [](std::size_t n) { return "///" + std::string(n, 'x') + "\nstruct S;"; };
  const auto many = [](std::size_t n) {
    std::string text;
    // Each repetition adds six tokens: `a`, `+`, the quote, `b`, `1.5` and `"s"`. The block
    // comment adds none, so the expected count is 6 * n.
    for (std::size_t i = 0; i < n; ++i) text += "a+'b 1.5 \"s\" /* c */ ";
    return text;
  };
  struct Case {
    const char* name;
    double small;
    double large;
    double factor;
  };
  // The timing happens while this table is built. Each factor must equal the ratio of the two
  // sizes beside it: 10,000,000 / 1,250,000 = 8 and 400,000 / 100,000 = 4.
  const Case cases[] = {
      {"one long doc comment", seconds_to_lex(doc(1250 * 1000), 9),
       seconds_to_lex(doc(10 * 1000 * 1000), 9), 8},
      {"many small tokens", seconds_to_lex(many(100000), 100000 * 6),
       seconds_to_lex(many(400000), 400000 * 6), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a factor of 8 and a small run of 0.01 s the limit is 3 * 8 * 0.01 + 0.05 = 0.29 s,
    // where quadratic growth would need 0.64 s. The constant keeps timer noise from deciding when
    // the small run is very short.
    EXPECT_LT(c.large, 3 * c.factor * c.small + 0.05);
  }
}

// Arbitrary bytes never crash the lexer; whatever lexes prints back to the
// same tokens. Texts are random characters, or random token pieces glued
// with or without white space (which mostly lex and stress the printer).
TEST(Lexer, ArbitraryInput) {
  // The seed is fixed and the engine's sequence is set by the C++ standard, so a failing text
  // comes up again on the next run. Adding or removing a draw changes the texts that follow it.
  std::mt19937 rng(20240611);
  const std::string alphabet = "\"'#/*!rbcx0159._eE+- \n\t{}()[]<>:;,=&\\u{}a\xC3\xA9";
  const char* const pieces[] = {
      "a",  "r#b", "'a", "1",  "1.5", "0x1f", "\"s\"", "r#\"x\"#", "'c'", "b'x'",
      "+",  "-",   "=",  ">",  "<",   ":",    ".",     ",",        ";",   "#",
      "!",  "?",   "&",  "*",  "/",   "$",    "_",     "self",     "impl", "(",
      ")",  "[",   "]",  "{",  "}",   "/// d\n", "/* c */", "//! i\n"};
  int lexed_back = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Counts characters in even rounds, up to 79, and token pieces in odd rounds, up to 24. Zero
    // is possible and gives an empty text.
    const std::size_t n = rng() % (round % 2 ? 25 : 80);
    for (std::size_t i = 0; i < n; ++i) {
      // One round in eight takes raw bytes, the other even rounds draw from the alphabet, and odd
      // rounds glue pieces. The alphabet is drawn byte by byte, so the two bytes of its last
      // character can be split, which gives invalid UTF-8 among otherwise ordinary text.
      if (round % 8 == 0) {
        text.push_back(static_cast<char>(rng()));
      } else if (round % 2 == 0) {
        text.push_back(alphabet[rng() % alphabet.size()]);
      } else {
        const char* p = pieces[rng() % std::size(pieces)];
        // Groups stay balanced more often when closed where they opened.
        if (p[0] == ')' || p[0] == ']' || p[0] == '}') p = "x";
        text += p;
        // About half of the `(` pieces get a closer at once. The piece list offers none for `[`
        // and `{` after the replacement above, so unclosed groups still occur.
        if (p[0] == '(' && rng() % 2) text += " z)";
        text += rng() % 3 == 0 ? " " : "";
      }
    }
    lexed::Lexed l = lex_text(text);
    ASSERT_TRUE(balanced(l.result.tokens)) << text;
    // Each span id is used as an index into the table of the same run, so an id at or beyond its
    // size would read past the end. This too is required when lexing failed.
    for (const Token& t : l.result.tokens) ASSERT_LT(t.span.id(), l.spans.size());
    if (l.result.error) continue;
    const std::string printed = print(l.result.tokens);
    lexed::Lexed back = lex_text(printed);
    ASSERT_FALSE(back.result.error) << text << "\n--- printed\n" << printed;
    // The comparison covers spacing and partners, so the printer has to keep `+ +` apart: printed
    // as `++`, the first sign would come back joint. Spans are not compared, because the printed
    // text has positions of its own.
    ASSERT_TRUE(lexed::same_tokens(l.result.tokens, back.result.tokens))
        << text << "\n--- printed\n" << printed << "\n--- tokens\n"
        << render(l.result.tokens) << "\n--- tokens of the print\n"
        << render(back.result.tokens);
    ++lexed_back;
  }
  // At least 301 of the 2000 rounds must have lexed and come back the same; otherwise a lexer that
  // rejected nearly everything would pass the loop above.
  EXPECT_GT(lexed_back, 300);  // the round trip is not vacuous
  std::string bytes(100 * 1000, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  lexed::Lexed l = lex_text(bytes);
  // Random bytes of this length are all but certain to hold an invalid UTF-8 sequence, so an error
  // is required, with whatever tokens remain still paired.
  EXPECT_TRUE(l.result.error);
  EXPECT_TRUE(balanced(l.result.tokens));
}

}  // namespace
}  // namespace tellwise
