#include "core_text.h"
#include "lib.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#endif

#include "lexed.h"
#include "entry_call.h"
#include "sanitizers.h"
#include "text/lexer.h"
#include "syntax/literal.h"
#include "text/span_table.h"
#include "syntax/wire.h"

namespace tellwise {
namespace {

// Checks that `tokens` from `at` on are one `compile_error! { "..." }` with
// the given spans and message value, every token the user's own: no
// resolution elsewhere, so that the error shows no trace of the expansion.
void expect_compile_error(const TokenStream& tokens, std::size_t at, SpanId start,
                          SpanId end, std::string_view message) {
  ASSERT_GE(tokens.size(), at + 5);
  const Token& name = tokens[at];
  const Token& bang = tokens[at + 1];
  EXPECT_TRUE(name.is_ident("compile_error"));
  EXPECT_TRUE(bang.is_punct('!'));
  EXPECT_EQ(bang.spacing, Spacing::Alone);
  const Token& open = tokens[at + 2];
  const Token& literal = tokens[at + 3];
  const Token& close = tokens[at + 4];
  EXPECT_TRUE(open.is_open(Delimiter::Brace));
  EXPECT_EQ(open.partner, at + 4);
  EXPECT_EQ(literal.kind, TokenKind::Literal);
  EXPECT_EQ(lexed::string_value(literal.text.to<std::string_view>()), std::string(message));
  EXPECT_EQ(close.kind, TokenKind::Close);
  for (const Token* t : {&name, &bang}) EXPECT_EQ(t->span, start);
  for (const Token* t : {&open, &literal, &close}) EXPECT_EQ(t->span, end);
  for (std::size_t i = at; i < at + 5; ++i) EXPECT_EQ(tokens[i].resolved, kNoSpan);
}

TEST(RenderCompileError, RendersTheInvocationTokenByToken) {
  const TokenStream out = render_compile_error(Error{{{"expected a type", SpanId{5}, SpanId{9}}}});
  ASSERT_EQ(out.size(), 5u);
  expect_compile_error(out, 0, SpanId{5}, SpanId{9}, "expected a type");
}

TEST(RenderCompileError, KeepsTheValueOfAwkwardMessages) {
  const std::string messages[] = {
      "a \"quoted\" name",
      "back\\slash \\n and \\\" both",
      "line one\nline two\ttab",
      "caf\xc3\xa9 \xe2\x9c\x93",
      "",
  };
  for (const std::string& message : messages) {
    SCOPED_TRACE(message);
    expect_compile_error(render_compile_error(Error::at(SpanId{7}, view_of(message))), 0,
                         SpanId{7}, SpanId{7}, message);
  }
}

TEST(RenderCompileError, RendersSeveralMessagesInOrder) {
  const Error error{{{"first", SpanId{2}, SpanId{3}}, {"second", SpanId{4}, SpanId{4}}, {"third", SpanId{0}, SpanId{0}}}};
  const TokenStream out = render_compile_error(error);
  ASSERT_EQ(out.size(), 15u);
  expect_compile_error(out, 0, SpanId{2}, SpanId{3}, "first");
  expect_compile_error(out, 5, SpanId{4}, SpanId{4}, "second");
  expect_compile_error(out, 10, SpanId{0}, SpanId{0}, "third");
}

TEST(DeriveError, ParseFailureGivesOnlyTheCompileError) {
  SpanTable spans;
  for (const char* source : {"", "struct S; fn f() {}"}) {
    SCOPED_TRACE(source);
    const LexResult lexed = lex(source, spans);
    ASSERT_FALSE(lexed.error);
    const TokenStream out = derive_error(lexed.tokens);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].text, "compile_error");
  }
}

// Every failure of an item that parses comes with a Display impl that
// writes nothing, so that the uses of the type add no errors of their own:
// a mistake in a text, a text that cannot be read, a variant without text,
// an enum without any, a union. A struct without text is no failure: it
// gets no impl, and its author may write one.
TEST(DeriveError, EveryFailureComesWithAStandInImpl) {
  const char* const stand_in =
      "#[allow(deprecated)] const _: () = { #[automatically_derived] impl<T> "
      "::core::fmt::Display for S<T> where T: ::core::fmt::Display { fn fmt(&self, formatter: "
      "&mut ::core::fmt::Formatter) -> ::core::fmt::Result { let _ = formatter; "
      "::core::result::Result::Ok(()) } } };";
  struct Case {
    const char* source;
    std::size_t errors;
  };
  const Case cases[] = {
      {"/// {nmae} {id}\nstruct S<T> { name: T }", 2},
      {"/// {self}\nstruct S<T>(T);", 1},
      {"#[tellwise(1)]\nstruct S<T>(T);", 1},
      {"enum S<T> { /// a\nA(T), B }", 1},
      {"enum S<T> { A(T), B }", 1},
      {"union S<T> { a: T }", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const lexed::Lexed lexed = lexed::lex_text(c.source);
    ASSERT_FALSE(lexed.result.error);
    const TokenStream out = derive_error(lexed.result.tokens);
    ASSERT_GE(out.size(), 5 * c.errors);
    TokenStream rest;
    rest.append_range(out, 5 * c.errors, out.size());
    for (std::size_t i = 0; i < c.errors; ++i) EXPECT_TRUE(out[5 * i].is_ident("compile_error"));
    EXPECT_EQ(lexed::render(rest), lexed::render(lexed::lex_text(stand_in).result.tokens));
  }
  const TokenStream silent = derive_error(lexed::lex_text("struct S<T>(T);").result.tokens);
  for (const Token& t : silent) {
    EXPECT_FALSE(t.is_ident("compile_error") || t.is_ident("impl")) << t.text;
  }
}

// Runs the C entry on an encoded input and returns its raw answer.
std::string call_entry(const std::string& input, std::uint32_t span_count) {
  const support::Answer answer = support::call_entry(input, span_count);
  EXPECT_EQ(answer.calls, 1);
  return answer.bytes;
}

std::string encode(const TokenStream& tokens) {
  String bytes;
  encode_wire(tokens, bytes);
  return bytes.to<std::string>();
}

// The tokens of an answer with the tokens status, checked against the table.
std::optional<TokenStream> answered_tokens(const std::string& answer,
                                           std::uint32_t span_count) {
  Result<TokenStream> tokens = support::answer_tokens(support::Answer{answer, 1}, span_count);
  if (!tokens.ok()) {
    ADD_FAILURE() << tokens.error().messages.front().text;
    return std::nullopt;
  }
  return std::move(tokens.value());
}

TEST(CEntry, AnswersTokensThatMatchTheDerive) {
  SpanTable spans;
  const LexResult lexed = lex("/// Hello {x}\nstruct S { x: u8 }", spans);
  ASSERT_FALSE(lexed.error);
  const std::uint32_t span_count = static_cast<std::uint32_t>(spans.size());
  const std::string answer = call_entry(encode(lexed.tokens), span_count);
  const std::optional<TokenStream> tokens = answered_tokens(answer, span_count);
  ASSERT_TRUE(tokens);
  EXPECT_FALSE(tokens->empty());
  // Compared as tokens: the answer writes runs of call-site tokens as text.
  EXPECT_EQ(encode(*tokens), encode(derive_error(lexed.tokens)));
}

TEST(CEntry, AnswersTheCompileErrorOfAFailedExpansion) {
  SpanTable spans;
  const LexResult lexed = lex("union U { a: u8 }", spans);
  ASSERT_FALSE(lexed.error);
  const std::uint32_t span_count = static_cast<std::uint32_t>(spans.size());
  const std::optional<TokenStream> tokens =
      answered_tokens(call_entry(encode(lexed.tokens), span_count), span_count);
  ASSERT_TRUE(tokens);
  expect_compile_error(*tokens, 0, lexed.tokens[0].span, lexed.tokens[2].span,
                       "Unions are not supported");
}

// What the reader cannot read is a compile error at the token that shows
// it, answered as tokens like every other mistake.
TEST(CEntry, AnswersAReaderFailureWithACompileErrorAtItsToken) {
  SpanTable spans;
  const LexResult lexed = lex("#[prefix_enum_doc_attributes]\nenum E {\n/// v\nV }", spans);
  ASSERT_FALSE(lexed.error);
  const std::uint32_t span_count = static_cast<std::uint32_t>(spans.size());
  const std::optional<TokenStream> tokens =
      answered_tokens(call_entry(encode(lexed.tokens), span_count), span_count);
  ASSERT_TRUE(tokens);
  // From the `#` to the attribute's bracket group.
  expect_compile_error(*tokens, 0, lexed.tokens[0].span, lexed.tokens[1].span,
                       "Missing doc comment on enum with #[prefix_enum_doc_attributes]. Please "
                       "remove the attribute or add a doc comment to the enum itself.");
}

// The start of each message that derive_error renders for `source`, up to
// its first `:` or line break, checking that they come in source order.
std::vector<std::string> message_starts(const char* source) {
  SpanTable spans;
  const LexResult lexed = lex(source, spans);
  EXPECT_FALSE(lexed.error);
  const TokenStream out = derive_error(lexed.tokens);
  std::vector<std::string> starts;
  std::size_t previous = 0;
  for (std::size_t i = 0; i + 3 < out.size(); ++i) {
    if (!out[i].is_ident("compile_error")) continue;
    const std::string message = *lexed::string_value(out[i + 3].text.to<std::string_view>());
    starts.push_back(message.substr(0, message.find_first_of(":\n")));
    EXPECT_GE(out[i].span.id(), previous);
    previous = out[i].span.id();
  }
  return starts;
}

// The messages of one item come in the order of the source, whichever step
// found them: here the missing text of `A` is found after the failure of
// `B`'s attribute and the mistake in `C`'s text.
TEST(DeriveError, ReportsTheMessagesInTheOrderOfTheSource) {
  EXPECT_EQ(message_starts("enum E {\nA,\n#[tellwise(1)]\nB,\n/// {self}\nC,\n/// b\nD }"),
            (std::vector<std::string>{
                "missing doc comment", "#[tellwise(\"foo\")] must contain string arguments",
                "`{self}` would print the value with this same Display implementation and "
                "recurse forever; name its fields instead, such as `{0}` or `{name}`"}));
}

// The text before a paragraph break is read as the flag would read it, and
// checked: its mistakes are reported beside the break.
TEST(DeriveError, TheTextBeforeAParagraphBreakIsStillChecked) {
  EXPECT_EQ(message_starts("/// hello {nmae}\n///\n/// more\nstruct S { name: u8 }"),
            (std::vector<std::string>{
                "`{nmae}` names no field of struct `S`; did you mean `{name}`?",
                "Paragraph breaks in multi-line doc comments are disabled by default by "
                "tellwise. Please consider using block doc comments (/** */) or adding the "
                "#[ignore_extra_doc_attributes] attribute to your type next to the derive"}));
}

TEST(CEntry, AnswersAMalformedBufferWithAPanic) {
  const std::string cases[] = {
      std::string("\x09", 1),                          // unknown record
      std::string("\x03\x00\x00\x00\x00\x00", 6),      // unclosed group
      std::string("\x00\x02\x00\x00\x00\x01\x00", 7),  // truncated
      std::string("\x01\x05\x00\x00\x00#\x00", 7),     // span id past the table
  };
  for (const std::string& input : cases) {
    const std::string answer = call_entry(input, 5);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0], static_cast<char>(WireStatus::Panic));
    EXPECT_EQ(answer.rfind("\x01tellwise: internal error: malformed token stream", 0), 0u)
        << answer;
  }
}

// Address space limits and the sanitizers' shadow memory do not mix.
#if defined(__linux__) && !TELLWISE_TEST_ASAN
std::size_t address_space_in_use() {
  std::size_t pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%zu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * 4096;
}

// Runs the C entry with 64 MiB of address space left and exits with 0 when it
// answered the out-of-memory panic.
[[noreturn]] void derive_with_little_memory(const std::string& input) {
  support::Answer answer;
  answer.bytes.reserve(256);
  const std::size_t used = address_space_in_use();
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = used + (64u << 20);
  if (used == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
  support::call_entry(input, 2, answer);
  std::exit(answer.bytes == "\x01tellwise: out of memory" ? 0 : 1);
}

TEST(CEntryDeathTest, AnswersAnAllocationFailureWithAPanic) {
  // Three million punctuation records decode into far more memory than the
  // child has left.
  std::string input;
  for (int i = 0; i < 3000000; ++i) input += std::string("\x01\x00\x00\x00\x00;\x00", 7);
  EXPECT_EXIT(derive_with_little_memory(input), ::testing::ExitedWithCode(0), "");
}
#else
TEST(CEntryDeathTest, AnswersAnAllocationFailureWithAPanic) {
  GTEST_SKIP() << "limits the child's address space with setrlimit(RLIMIT_AS), which only "
                  "Linux has here, and which the sanitizers' shadow memory does not survive";
}
#endif

}  // namespace
}  // namespace tellwise
