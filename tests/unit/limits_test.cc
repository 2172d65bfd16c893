// Depth and size limits of the core, and the absence of state between calls.
//
// Deep inputs run on a thread with a small stack: the compiler runs a derive
// on its own thread with whatever stack is left, so recursion that follows
// the nesting of the input must not exist, whatever the depth. Large inputs
// check the outcome only; the benchmark shows that time per token is flat.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core_text.h"
#include "entry_call.h"
#include "expander.h"
#include "lexed.h"
#include "outcome.h"
#include "sanitizers.h"
#include "text/lexer.h"
#include "syntax/literal.h"
#include "text/span_table.h"
#include "syntax/token.h"
#include "syntax/wire.h"

namespace tellwise {
namespace {

constexpr std::size_t kDeep = 100000;

constexpr std::size_t kStackBytes =
    support::kAddressSanitizer ? 2 << 20 : 512 << 10;  // sanitizer frames are larger

// Runs `body` to completion on a thread whose stack holds kStackBytes.
void on_small_stack(const std::function<void()>& body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kStackBytes), 0);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out.append(piece);
  return out;
}

using support::Derived;
using support::derive_text;
using support::derive_tokens;
using support::Kind;

// The number of lines of `text` that hold `fragment`.
std::size_t lines_with(const std::string& text, std::string_view fragment) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    if (std::string_view(text).substr(at, nl - at).find(fragment) != std::string_view::npos) {
      ++n;
    }
    at = nl + 1;
  }
  return n;
}

std::size_t count_ident(const TokenStream& tokens, std::string_view name) {
  std::size_t n = 0;
  for (const Token& t : tokens) n += t.is_ident(view_of(name)) ? 1 : 0;
  return n;
}

// The value of the first string literal of the output that is not part of
// the helper-trait prelude (the prelude has none), i.e. the first format text.
std::optional<std::string> first_format_text(const TokenStream& tokens) {
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::Literal) return lexed::string_value(t.text.to<std::string_view>());
  }
  return std::nullopt;
}

// Nesting cases: a prefix, a piece repeated before and after the core, and
// a suffix. Each must expand or give exactly one compile error (a doc or
// tellwise attribute whose value is not a lone string literal among them).
struct DeepCase {
  const char* name;
  const char* head;
  const char* open;
  const char* middle;
  const char* close;
  const char* tail;
};

const DeepCase kDeepCases[] = {
    {"parenthesised field type", "/// {0}\nstruct S(", "(", "u8", ")", ");"},
    {"bracketed array type", "/// {0}\nstruct S(", "[", "u8", "; 1]", ");"},
    {"tuple type", "/// {0}\nstruct S(", "(", "u8", ",)", ");"},
    {"generic arguments", "/// {a}\nstruct S { a: ", "Vec<", "u8", ">", " }"},
    {"references", "/// {a}\nstruct S<'a> { a: ", "&'a ", "u8", "", " }"},
    {"function pointers", "/// {0}\nstruct S(", "fn() -> ", "u8", "", ");"},
    {"path segments", "/// {0}\nstruct S(", "a::", "B", "", ");"},
    {"qualified paths", "/// {0}\nstruct S(", "<", "u8", " as T>::A", ");"},
    {"bound generic arguments", "/// {0}\nstruct S<T: ", "A<", "B", ">", ">(T);"},
    {"parenthesised bounds", "/// {0}\nstruct S<T: ", "(", "Clone", ")", ">(T);"},
    {"where bounds", "/// {0}\nstruct S<T>(T) where T: ", "A<", "B", ">", ";"},
    {"where bounded type", "/// {0}\nstruct S<T>(T) where ", "Vec<", "T", ">", ": Clone;"},
    {"type parameter default", "/// {0}\nstruct S<T = ", "Vec<", "u8", ">", ">(T);"},
    {"const parameter default", "/// {0}\nstruct S<const N: usize = ", "{", "1", "}", ">;"},
    {"discriminant groups", "enum E {\n/// a\nA = ", "(", "1", ")", ",\n}"},
    {"discriminant blocks", "enum E {\n/// a\nA = ", "{", "1", "}", ",\n}"},
    {"discriminant negations", "enum E {\n/// a\nA = ", "-", "1", "", ",\n}"},
    {"discriminant turbofish", "enum E {\n/// a\nA = f", "::<", "u8", ">", "(),\n}"},
    {"variant field type", "enum E {\n/// {0}\nA(", "(", "u8", ")", "),\n}"},
    {"attribute arguments", "/// a\n#[other", "(", "x", ")", "]\nstruct S;"},
    {"doc value groups", "#[doc = ", "(", "\"x\"", ")", "]\nstruct S;"},
    {"tellwise arguments", "#[tellwise(", "(", "\"x\"", ")", ")]\nstruct S;"},
    {"visibility", "/// {0}\nstruct S(pub(in ", "a::", "b", "", ") u8);"},
    {"union fields", "union U { a: ", "(", "u8", ")", " }"},
    {"nested block comments", "/// a\nstruct S; /*", "/*", "", "*/", "*/"},
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class DeepNesting : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepNesting, ExpandsOrGivesOneCompileErrorOnASmallStack) {
  const DeepCase& c = GetParam();
  const std::string source = std::string(c.head) + repeat(c.open, kDeep) + c.middle +
                             repeat(c.close, kDeep) + c.tail;
  Derived outcome;
  ExpanderReport report;
  on_small_stack([&] {
    outcome = derive_text(source);
    // The whole tool too: finding the item, deriving, printing the output.
    report = run_expander("#[derive(Display)]\n" + source, ExpanderOptions{});
  });
  ASSERT_NE(outcome.kind, Kind::DoesNotLex) << outcome.messages.front();
  if (outcome.kind == Kind::CompileError) {
    EXPECT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(lines_with(report.err, ": error: "), 1u);
  } else {
    ASSERT_EQ(outcome.kind, Kind::Expanded) << outcome.messages.front();
    EXPECT_EQ(lexed::tree_count(outcome.tokens), 9u);
    EXPECT_EQ(count_ident(outcome.tokens, "impl"), 1u);
    EXPECT_EQ(report.status, 0) << report.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, DeepNesting, ::testing::ValuesIn(kDeepCases),
                         [](const ::testing::TestParamInfo<DeepCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             name += (*p == ' ') ? '_' : *p;
                           }
                           return name;
                         });

// Invisible groups come only from the compiler (around macro fragments), so
// the deep cases for them are built as tokens.
TEST(Limits, DeepInvisibleGroupsAroundEveryPart) {
  TokenStream input;
  auto wrap = [&](auto part) {
    for (std::size_t i = 0; i < kDeep; ++i) input.open(Delimiter::None, SpanId{2});
    part();
    for (std::size_t i = 0; i < kDeep; ++i) input.close();
  };
  wrap([&] {
    input.punct('#', Spacing::Alone, SpanId{3});
    input.open(Delimiter::Bracket, SpanId{4});
    input.ident("doc", SpanId{5});
    input.punct('=', Spacing::Alone, SpanId{6});
    wrap([&] { input.literal("\"deep {0}\"", SpanId{7}); });
    input.close();
  });
  wrap([&] { input.ident("pub", SpanId{8}); });
  input.ident("struct", SpanId{9});
  wrap([&] { input.ident("S", SpanId{10}); });
  input.open(Delimiter::Parenthesis, SpanId{11});
  wrap([&] { input.ident("u8", SpanId{12}); });
  input.close();
  input.punct(';', Spacing::Alone, SpanId{13});

  Derived outcome;
  on_small_stack([&] { outcome = derive_tokens(input); });
  ASSERT_EQ(outcome.kind, Kind::Expanded) << (outcome.messages.empty() ? "" : outcome.messages[0]);
  EXPECT_EQ(first_format_text(outcome.tokens), "deep {0}");
}

// The C entry decodes and encodes deep streams without recursion either: a
// where bound nested 100,000 deep is copied into the output.
TEST(Limits, DeepStreamThroughTheCEntry) {
  const std::string source = "/// {0}\nstruct S<T>(T) where T: " + repeat("A<(", kDeep) + "B" +
                             repeat(")>", kDeep) + ";";
  SpanTable spans;
  const LexResult lexed = lex(source, spans);
  ASSERT_FALSE(lexed.error);
  String wire;
  encode_wire(lexed.tokens, wire);
  const auto span_count = static_cast<std::uint32_t>(spans.size());
  support::Answer answer;
  on_small_stack([&] { support::call_entry(wire.to<std::string_view>(), span_count, answer); });
  ASSERT_FALSE(answer.bytes.empty());
  ASSERT_TRUE(answer.is_tokens()) << answer.payload();
  const Result<TokenStream> output = support::answer_tokens(answer, span_count);
  ASSERT_TRUE(output.ok()) << output.error().messages.front().text;
  const Derived outcome = derive_tokens(lexed.tokens);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  EXPECT_EQ(output.value().size(), outcome.tokens.size());
  // The written bound, then `+ ::core::fmt::Display`.
  EXPECT_EQ(count_ident(output.value(), "A"), kDeep);
}

// Sizes: each case holds 100,000 of one thing, or 10 MB of text.
constexpr std::size_t kMany = 100000;

TEST(Limits, StructWithManyFields) {
  std::string source = "/// {f0} {f" + std::to_string(kMany - 1) + "}\nstruct S {\n";
  for (std::size_t i = 0; i < kMany; ++i) source += "f" + std::to_string(i) + ": u8,\n";
  source += "}";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  // Every field is bound in the pattern; the two references add one each.
  EXPECT_EQ(count_ident(outcome.tokens, "f0"), 2u);
  EXPECT_EQ(count_ident(outcome.tokens, "f" + std::to_string(kMany / 2)), 1u);
  EXPECT_EQ(count_ident(outcome.tokens, "f" + std::to_string(kMany - 1)), 2u);
}

TEST(Limits, TupleStructWithManyFields) {
  const std::string source = "/// {0} {" + std::to_string(kMany - 1) + "}\nstruct S(" +
                             repeat("u8, ", kMany) + ");";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  EXPECT_EQ(count_ident(outcome.tokens, "_" + std::to_string(kMany - 1)), 2u);
}

TEST(Limits, EnumWithManyVariants) {
  std::string source = "enum E {\n";
  for (std::size_t i = 0; i < kMany; ++i) {
    source += "/// variant {0}\nV" + std::to_string(i) + "(u8),\n";
  }
  source += "}";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  // One arm per variant: `Self::Vn(_0) => { ... },`.
  EXPECT_EQ(count_ident(outcome.tokens, "V" + std::to_string(kMany - 1)), 1u);
  EXPECT_EQ(count_ident(outcome.tokens, "_0"), 2 * kMany);
}

TEST(Limits, EnumWithManyVariantsAndOneMissingDocAtTheEnd) {
  std::string source = "enum E {\n";
  for (std::size_t i = 0; i + 1 < kMany; ++i) source += "/// v\nV" + std::to_string(i) + ",\n";
  source += "Last,\n}";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::CompileError);
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"missing doc comment"});
}

TEST(Limits, EnumWithManyPrefixedVariants) {
  std::string source = "/// prefix {0}\n#[prefix_enum_doc_attributes]\nenum E {\n";
  for (std::size_t i = 0; i < kMany; ++i) source += "/// v\nV" + std::to_string(i) + "(u8),\n";
  source += "}";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  EXPECT_EQ(count_ident(outcome.tokens, "write"), 3 * kMany);
}

// The enum's own attributes are many and its text short: reading them once
// for every variant would make the work grow with their product, not with
// the size of the input or of the output.
TEST(Limits, EnumWithManyPrefixedVariantsAndManyEnumAttributes) {
  constexpr std::size_t kEach = 10000;
  std::string source = "/// prefix\n#[prefix_enum_doc_attributes]\n" +
                       repeat("#[allow(dead_code)]\n", kEach) + "enum E {\n";
  for (std::size_t i = 0; i < kEach; ++i) source += "/// v\nV" + std::to_string(i) + ",\n";
  source += "}";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  EXPECT_EQ(count_ident(outcome.tokens, "write"), 3 * kEach);
}

TEST(Limits, TenMegabyteDocComments) {
  const std::size_t size = 10 << 20;
  const std::string words = repeat("word ", size / 5);
  struct Case {
    const char* name;
    std::string source;
    std::size_t value_size;
  };
  const Case cases[] = {
      {"one line", "/// " + words + "\nstruct S;", words.size() - 1},
      {"one block of lines", "/**\n" + repeat(" * 12345678 text\n", size / 18) + "*/\nstruct S;",
       (size / 18) * 14 - 1},
      {"many line comments", repeat("/// 12345678 text\n", size / 18) + "struct S;",
       (size / 18) * 14 - 1},
      {"one attribute", "#[tellwise(\"" + words + "\")]\nstruct S;", words.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Derived outcome = derive_text(c.source);
    ASSERT_EQ(outcome.kind, Kind::Expanded);
    const std::optional<std::string> text = first_format_text(outcome.tokens);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), c.value_size);
  }
}

TEST(Limits, TenMegabyteDocCommentWithAParagraphBreakAtTheEnd) {
  const std::string source = repeat("/// 12345678 text\n", (10 << 20) / 18) + "///\nstruct S;";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::CompileError);
  ASSERT_EQ(outcome.messages.size(), 1u);
  EXPECT_EQ(outcome.messages.front().rfind("Paragraph breaks", 0), 0u);
}

TEST(Limits, ManyWherePredicates) {
  std::string params;
  std::string predicates;
  for (std::size_t i = 0; i < kMany; ++i) {
    params += "T" + std::to_string(i) + ", ";
    // Every other parameter already has a trait bound.
    predicates += "T" + std::to_string(i) + (i % 2 == 0 ? ": 'static, " : ": Clone, ");
  }
  const std::string source =
      "/// {0}\nstruct S<" + params + ">(T0) where " + predicates + ";";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  // Each unconstrained parameter's predicate gains `+ ::core::fmt::Display`;
  // the impl header names it once more.
  EXPECT_EQ(count_ident(outcome.tokens, "Display"), kMany / 2 + 1);
  EXPECT_EQ(count_ident(outcome.tokens, "Clone"), kMany / 2);
}

TEST(Limits, ManyUnconstrainedTypeParameters) {
  std::string params;
  for (std::size_t i = 0; i < kMany; ++i) params += "T" + std::to_string(i) + ", ";
  const std::string source = "/// {0}\nstruct S<" + params + ">(T0);";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  // One new predicate each, and the impl header.
  EXPECT_EQ(count_ident(outcome.tokens, "Display"), kMany + 1);
}

TEST(Limits, ManyShorthandReferencesInOneText) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t arguments;
    std::size_t display_calls;
    const char* item;
  };
  const Case cases[] = {
      // One argument for each field and way of passing it, however often
      // the text names it.
      {"named", repeat("{a} ", kMany), 1, 1, "struct S { a: u8 }"},
      {"positional with format spec", repeat("{0:>8}", kMany), 1, 1, "struct S(u8);"},
      {"with and without a trait", repeat("{a:?}{a}", kMany), 2, 1, "struct S { a: u8 }"},
      {"escaped braces", repeat("{{a}}", kMany), 0, 0, "struct S { a: u8 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Derived outcome = derive_text("/// " + c.text + "\n" + c.item);
    ASSERT_EQ(outcome.kind, Kind::Expanded);
    // The pattern binds `a` or `_0` once; each argument names it once.
    EXPECT_EQ(count_ident(outcome.tokens, "a") + count_ident(outcome.tokens, "_0"),
              c.arguments + 1);
    EXPECT_EQ(count_ident(outcome.tokens, "__tellwise_display"), c.display_calls);
  }
}

TEST(Limits, ManyAttributes) {
  const std::string source = repeat("#[allow(dead_code)]\n", kMany) + "/// text\n" +
                             repeat("#[cfg(all())]\n", kMany) + "struct S;";
  const Derived outcome = derive_text(source);
  ASSERT_EQ(outcome.kind, Kind::Expanded);
  EXPECT_EQ(first_format_text(outcome.tokens), "text");
}

// Several derives in one process, in any order and on several threads, give
// the same answer as each alone: no state survives a call, not even a
// failure or a malformed input.
TEST(Limits, NoStateBetweenCalls) {
  const std::vector<std::string> sources = {
      "/// pair {0} and {1:?}\nstruct Pair<T, U: Clone>(T, U);",
      "#[prefix_enum_doc_attributes]\n/// e\nenum E {\n/// a {x}\nA { x: u8 },\n/// b\nB,\n}",
      "union U { a: u8 }",
      "/// a\n///\n/// b\nstruct Break;",
      "#[tellwise(1)]\nstruct Bad;",
      "enum Missing { A, B }",
      "struct Silent<T>(T);",
      "struct Unfinished<T",
  };
  using Input = lexed::WireInput;
  std::vector<Input> inputs;
  for (const std::string& source : sources) {
    inputs.push_back(lexed::wire_input(source));
    ASSERT_TRUE(inputs.back().lexed) << source;
  }
  // A buffer the entry must reject, between the others.
  inputs.push_back(Input{std::string("\x03\x00\x02\x00\x00\x00", 6), 3, true});

  auto call = [](const Input& input) { return support::call_entry(input).bytes; };

  std::vector<std::string> alone;
  for (const Input& input : inputs) alone.push_back(call(input));
  // A panic (the malformed buffer), errors and expansions all occur among
  // the answers.
  std::size_t panics = 0;
  for (const std::string& answer : alone) panics += answer[0] == 1 ? 1 : 0;
  EXPECT_EQ(panics, 1u);

  const std::size_t n = inputs.size();
  for (std::size_t stride : {1u, 2u, 3u, 5u}) {
    for (std::size_t k = 0; k < 2 * n; ++k) {
      const std::size_t i = (k * stride + k / n) % n;
      EXPECT_EQ(call(inputs[i]), alone[i]) << "input " << i << " at step " << k;
    }
  }
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < 50 * n; ++k) {
        const std::size_t i = (k + static_cast<std::size_t>(t)) % n;
        if (call(inputs[i]) != alone[i]) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace tellwise
