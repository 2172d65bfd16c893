// Tests of the expander behind `tellwise-expand`: finding derive sites in
// source text and running the derive (the golden files: golden_test.cc).
#include "core_text.h"
#include "expander.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "command.h"
#include "item_finder.h"
#include "lexed.h"
#include "lib.h"

namespace tellwise {
namespace {

// "Name: tokens of its derive input" for every item found in `source`.
std::vector<std::string> found(std::string_view source, bool all = false) {
  lexed::Lexed l = lexed::lex_text(source);
  EXPECT_FALSE(l.result.error) << source;
  std::vector<FoundItem> items;
  const std::optional<FindError> error = find_items(l.result.tokens, all, items);
  EXPECT_FALSE(error) << (error ? error->message : "");
  std::vector<std::string> out;
  for (const FoundItem& item : items) {
    EXPECT_TRUE(lexed::balanced(item.input));
    out.push_back(item.name + ": " + lexed::render(item.input));
  }
  return out;
}

using Found = std::vector<std::string>;

TEST(ItemFinder, FindsDeriveSitesAtAnyDepth) {
  EXPECT_EQ(found("mod m { fn f() { let x = { #[derive(Display)] struct Inner; 1 }; } }"),
            Found{"Inner: struct Inner ;"});
  EXPECT_EQ(found("#[derive(Display)] struct Outer { x: [u8; { #[derive(Display)] enum "
                  "Inner { A } 1 }] } #[derive(Display)] union U { a: u8 }"),
            (Found{"Outer: struct Outer { x : [ u8 ; { # [ derive ( Display ) ] enum Inner "
                   "{ A } 1 } ] }",
                   "Inner: enum Inner { A }", "U: union U { a : u8 }"}));
  EXPECT_EQ(found("#[derive(Display)] struct A; #[derive(Debug, tellwise::Display)] struct "
                  "B; #[derive(::tellwise::Display, Clone)] struct C; #[derive(Debug)] "
                  "struct D; #[derive(other::Display)] struct E; #[derive(DisplayX)] "
                  "struct F; struct G;"),
            (Found{"A: struct A ;", "B: struct B ;", "C: struct C ;"}));
  // Not items: a derive in a macro body without a name, a field called
  // `union`, an inner attribute.
  EXPECT_EQ(found("macro_rules! m { ($n:ident) => { #[derive(Display)] struct $n; } } "
                  "#![allow(x)] #[derive(Display)] struct S { union: u8 }"),
            Found{"S: struct S { union : u8 }"});
}

TEST(ItemFinder, CutsTheItemAsTheCompilerHandsIt) {
  // Every derive attribute goes, every other attribute stays; the `;` of a
  // tuple struct is part of it; `->` and braces inside angle brackets do
  // not end the generics or the where clause.
  EXPECT_EQ(found("/// doc\n#[derive(Debug)]\n#[derive(Display)]\n#[tellwise(\"x\")]\n"
                  "pub(crate) struct S<T: Fn() -> u8>(T) where T: Foo<{ 1 }>; fn next() {}"),
            Found{"S: # [ doc = \" doc\" ] # [ tellwise ( \"x\" ) ] pub ( crate ) struct S < "
                  "T : Fn ( ) -~ > u8 > ( T ) where T : Foo < { 1 } >~ ;"});
  EXPECT_EQ(found("#[derive(Display)] enum E<const N: usize> where [u8; N]: Sized { A }"),
            Found{"E: enum E < const N : usize > where [ u8 ; N ] : Sized { A }"});
  EXPECT_EQ(found("struct A; pub enum B {} fn f() { union C { x: u8 } } let union = 1;",
                  true),
            (Found{"A: struct A ;", "B: pub enum B { }", "C: union C { x : u8 }"}));
}

TEST(ItemFinder, ReportsAnItemItCannotDelimit) {
  const struct {
    const char* source;
    const char* err;
  } cases[] = {
      {"#[derive(Display)]\nstruct S<T>", "error: cannot find the end of `struct S`\n --> 2:1\n"},
      {"mod m { #[derive(Display)] enum E; }",
       "error: cannot find the end of `enum E`\n --> 1:28\n"},
      {"fn f() { \"open }", "error: unterminated double quote string\n --> 1:10\n"},
  };
  for (const auto& c : cases) {
    const ExpanderReport report = run_expander(c.source, ExpanderOptions{});
    EXPECT_EQ(report.status, 2);
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(report.err, c.err);
  }
  // Without the derive, an item that cannot be delimited is no concern.
  EXPECT_EQ(run_expander("struct S<T>", ExpanderOptions{}).status, 0);
}

TEST(Expander, ReadsCompileErrorCalls) {
  const TokenStream rendered = render_compile_error(
      Error{{ErrorMessage{"first \"quoted\"", SpanId{7}, SpanId{9}},
             ErrorMessage{"second", SpanId{3}, SpanId{3}}}});
  const auto calls = compile_error_calls(rendered);
  ASSERT_TRUE(calls);
  ASSERT_EQ(calls->size(), 2u);
  EXPECT_EQ((*calls)[0].message, "first \"quoted\"");
  EXPECT_EQ((*calls)[0].start, SpanId{7});
  EXPECT_EQ((*calls)[0].end, SpanId{9});
  EXPECT_EQ((*calls)[1].message, "second");

  TokenStream generated;
  generated.quote("const _: () = {};");
  EXPECT_FALSE(compile_error_calls(generated));
  TokenStream trailing = rendered;
  trailing.ident("x");
  EXPECT_FALSE(compile_error_calls(trailing));
  TokenStream stand_in = rendered;
  stand_in.quote("#[allow(deprecated)] const _: () = {};");
  ASSERT_TRUE(compile_error_calls(stand_in));
  EXPECT_EQ(compile_error_calls(stand_in)->size(), 2u);
  EXPECT_FALSE(compile_error_calls(TokenStream()));
}

TEST(Expander, ReportsEachItemInOrder) {
  const ExpanderReport report = run_expander(
      "#[derive(Display)]\n/// b\nstruct B;\n"
      "#[derive(Display)]\n/// one\n///\n/// two\nstruct P;\n"
      "#[derive(Display)]\nunion U { a: u8 }\n",
      ExpanderOptions{});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.out.find("// B\n"), 0u);
  EXPECT_NE(report.out.find("\n// P\ncompile_error! { \"Paragraph breaks"), std::string::npos)
      << report.out;
  EXPECT_NE(report.out.find("\n// U\ncompile_error! { \"Unions are not supported\" }\n"),
            std::string::npos)
      << report.out;
  EXPECT_EQ(report.err.find("8:1 struct P: error: Paragraph breaks"), 0u) << report.err;
  EXPECT_NE(report.err.find("\n10:1 union U: error: Unions are not supported\n"
                            " --> 10:1-10:18\n"),
            std::string::npos)
      << report.err;
  EXPECT_EQ(run_expander("fn main() {}", ExpanderOptions{}).out, "");
}

// Every panic and error line starts with the item it is about and where
// its definition starts (after its attributes), so that the lines of a file
// of many items can be told apart.
TEST(Expander, NamesTheItemOfEveryMessage) {
  const ExpanderReport report = run_expander(
      "/// fine\nstruct Fine;\n"
      "#[derive(Debug)]\npub(crate) enum Kind {\n    /// a\n    ///\n    /// b\n    A,\n}\n"
      "mod m {\n    #[tellwise(1)]\n    struct Bad;\n}\n"
      "enum Silent { A }\n",
      ExpanderOptions{true});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.err,
            "4:1 enum Kind: error: Paragraph breaks in multi-line doc comments are disabled by "
            "default by tellwise. Please consider using block doc comments (/** */) or adding "
            "the #[ignore_extra_doc_attributes] attribute to your type next to the derive\n"
            " --> 6:5-6:8\n"
            "12:5 struct Bad: error: #[tellwise(\"foo\")] must contain string arguments: "
            "Error(\"expected string literal\")\n"
            "note: write the text as a string literal: `#[tellwise(\"1\")]`\n"
            " --> 11:16-11:17\n"
            "14:1 enum Silent: error: Missing doc comments\n --> 14:1-14:18\n");
}

std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

TEST(Expander, RandomBytesAreBadInput) {
  const std::string bytes = random_bytes(100 * 1000, 7);
  const ExpanderReport report = run_expander(bytes, ExpanderOptions{true});
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(report.err.find("error: "), 0u);

  // The command, reading a file and reading standard input. Its output
  // goes to a file: sh and cmd.exe name no null device alike.
  const std::string path = ::testing::TempDir() + "tellwise_random.bin";
  const std::string out = ::testing::TempDir() + "tellwise_random.out";
  std::ofstream(path, std::ios::binary) << bytes;
  for (const std::string& args : {" " + path, " - < " + path, " --all < " + path}) {
    const std::string command = std::string(TELLWISE_EXPAND_BIN) + args + " > " + out + " 2>&1";
    EXPECT_EQ(support::run_command(command), 2) << command;
  }
  std::remove(path.c_str());
  std::remove(out.c_str());
}

}  // namespace
}  // namespace tellwise
