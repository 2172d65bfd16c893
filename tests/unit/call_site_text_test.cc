/*
 * Checks how an answer is encoded: runs of call-site tokens become one text record, while tokens
 * that can't join a run keep records of their own. answer_records() encodes a stream, decodes it
 * again, compares both streams and hands the bytes to records(), whose short strings the tests
 * match against expected lists. The later tests go around that path: write_text on its own with
 * too little room, is_call_site_text on single strings, and decode_wire on hand-made bytes.
 */
#include "core_text.h"
#include "syntax/call_site_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "syntax/wire.h"

namespace tellwise {
namespace {

constexpr SpanId kInput{2};  // any span of the input

// The answer's records: 'T' and its text for a Text record, a letter per
// other record (I, P, L, O, C).
std::vector<std::string> records(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t i = 0;
  // Reads four bytes, lowest first. Each goes through unsigned char because plain char may be
  // signed, and a byte of 0x80 or more would then set all the higher bits.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  while (i < bytes.size()) {
    // A resolved record has a second span id after the first.
    const auto kind = static_cast<unsigned char>(bytes[i]);
    const std::size_t extra = (kind & 0x80) != 0 ? 4 : 0;
    switch (kind & 0x7f) {
      // Kind byte, span, optional second span, a four-byte length, then the text. Unresolved, with
      // the text `abc`, that is 9 + 0 + 3 = 12 bytes.
      case 0:
      case 2:
        out.push_back((kind & 0x7f) == 0 ? "I" : "L");
        i += 9 + extra + u32(i + 5 + extra);
        break;
      case 1:
        out.push_back("P");
        i += 7 + extra;
        break;
      case 3:
        out.push_back("O");
        i += 6 + extra;
        break;
      case 4:
        out.push_back("C");
        i += 1;
        break;
      // A text record has no span, so its length follows the kind byte and `extra` plays no part.
      // With length 4, the text is bytes 5 to 8 and the next record starts at 9.
      case 8:
        out.push_back("T" + bytes.substr(i + 5, u32(i + 1)));
        i += 5 + u32(i + 1);
        break;
      default:
        // The size of a record depends on its kind, so reading can't go on past an unknown one.
        ADD_FAILURE() << "unknown record " << int(kind);
        return out;
    }
  }
  return out;
}

// Encodes `tokens` as an answer, checks that it decodes to the same tokens
// (compared through their plain encoding, one record each) and returns its
// records.
std::vector<std::string> answer_records(const TokenStream& tokens) {
  String bytes;
  encode_answer(tokens, bytes);
  TokenStream decoded_tokens;
  // A table of three spans makes kInput, id 2, the last id in range.
  const Result<void> decoded = decode_wire(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size(), 3, decoded_tokens);
  EXPECT_TRUE(decoded.ok()) << decoded.error().messages.front().text;
  // EXPECT_TRUE does not leave the function, and ASSERT_TRUE can't be used in one that returns a
  // value, so the comparison needs its own guard.
  if (decoded.ok()) {
    String want;
    String got;
    encode_wire(tokens, want);
    encode_wire(decoded_tokens, got);
    EXPECT_EQ(got, want);
  }
  return records(bytes.to<std::string>());
}

using Records = std::vector<std::string>;

TEST(CallSiteText, WritesWhatReadsBackAndKeepsTheRestAsRecords) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas below convert to it only as long as they capture
    // nothing.
    void (*build)(TokenStream&);
    Records expected;
  };
  const std::vector<Case> cases = {
      {"identifiers and lone punctuation",
       [](TokenStream& t) { t.quote("impl Display for & T ;"); },
       {"T impl Display for & T ; "}},
      {"the joint pairs quote() reads",
       [](TokenStream& t) { t.quote("::core -> => '_ 'a"); },
       {"T :: core -> => '_ 'a "}},
      {"groups of call-site tokens",
       [](TokenStream& t) { t.quote("f(a, [b]) { }"); },
       {"T f ( a , [ b ] ) { } "}},
      {"every operator, as quote() and the compiler read it",
       [](TokenStream& t) { t.quote("a == b && c ..= d <<= e -> f"); },
       {"T a == b && c ..= d <<= e -> f "}},
      {"a joint run that is no operator stays records",
       [](TokenStream& t) {
         // The `=` needs a record to keep its Joint spacing, since ` = # ` would read back as two
         // lone marks. The `#` is Alone and can open a text.
         t.punct('=', Spacing::Joint);
         t.punct('#');
       },
       {"P", "T # "}},
      {"a joint run of two operators stays records",
       [](TokenStream& t) {
         // No `==` is cut out of the three joined marks, though it would be text by itself. Only
         // the last `=`, which is Alone, becomes text.
         t.punct('=', Spacing::Joint);
         t.punct('=', Spacing::Joint);
         t.punct('=');
       },
       {"P", "P", "T = "}},
      {"an operator after a joint punctuation stays records",
       [](TokenStream& t) {
         t.punct('#', Spacing::Joint);
         t.punct('+', Spacing::Joint);
         t.punct('=');
       },
       {"P", "P", "T = "}},
      {"an operator whose end has an input span stays records",
       [](TokenStream& t) {
         // Both halves of an operator must be call-site tokens; one input span turns the pair into
         // two records.
         t.punct('+', Spacing::Joint);
         t.punct('=', Spacing::Alone, kInput);
       },
       {"P", "P"}},
      {"a joint pair whose second is joint too",
       [](TokenStream& t) {
         // The text `:: <` can't say that the second `:` is joined to the `<`, so both colons stay
         // records.
         t.punct(':', Spacing::Joint);
         t.punct(':', Spacing::Joint);
         t.punct('<');
       },
       {"P", "P", "T < "}},
      {"a joint punctuation at the end",
       [](TokenStream& t) {
         t.ident("a");
         t.punct('#', Spacing::Joint);
       },
       {"T a ", "P"}},
      {"a lone quote does not lex",
       [](TokenStream& t) {
         t.punct('\'');
         t.ident("a");
       },
       {"P", "T a "}},
      {"a lifetime quote before a raw identifier",
       [](TokenStream& t) {
         t.punct('\'', Spacing::Joint);
         t.ident("r#a");
       },
       {"P", "I"}},
      {"raw identifiers and literals stay records",
       [](TokenStream& t) {
         t.ident("r#type");
         t.literal("\"x\"");
         t.ident("b");
       },
       {"I", "L", "T b "}},
      {"input spans split the runs",
       [](TokenStream& t) {
         t.ident("a");
         t.ident("b", kInput);
         t.ident("c", kMixedSite);
         t.ident("d");
       },
       {"T a ", "I", "I", "T d "}},
      {"a group with an input token inside is records around text",
       [](TokenStream& t) {
         // A text has to balance its own groups, so once `b` needs a record the braces need them
         // too, and the text inside covers `a` alone.
         t.open(Delimiter::Brace);
         t.ident("a");
         t.ident("b", kInput);
         t.close();
       },
       {"O", "T a ", "I", "C"}},
      {"a group with an input span",
       [](TokenStream& t) {
         t.open(Delimiter::Parenthesis, kInput);
         t.ident("a");
         t.close();
       },
       {"O", "T a ", "C"}},
      {"an invisible group",
       [](TokenStream& t) {
         t.open(Delimiter::None);
         t.ident("a");
         t.close();
       },
       {"O", "T a ", "C"}},
      {"a call-site token that resolves elsewhere",
       [](TokenStream& t) {
         t.ident("a");
         t.ident("b");
         // Index size() - 1 is `b`, the token just added. Its span is still the call site; the
         // different resolution alone keeps it out of the text.
         t.set_resolved(t.size() - 1, kMixedSite);
       },
       {"T a ", "I"}},
      {"a joint hash and bang never start the text",
       [](TokenStream& t) {
         t.punct('#', Spacing::Joint);
         t.punct('!');
         t.open(Delimiter::Bracket);
         t.close();
       },
       {"P", "T ! [ ] "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TokenStream tokens;
    c.build(tokens);
    EXPECT_EQ(answer_records(tokens), c.expected);
  }
}

TEST(CallSiteText, DeepCallSiteGroupsAreOneText) {
  // Deep enough that a recursive call per group, in encoding or decoding, would be likely to
  // exhaust the stack.
  constexpr int kDepth = 100000;
  TokenStream tokens;
  for (int i = 0; i < kDepth; ++i) tokens.open(Delimiter::Parenthesis);
  for (int i = 0; i < kDepth; ++i) tokens.close();
  const Records got = answer_records(tokens);
  ASSERT_EQ(got.size(), 1u);
  // The letter T, the leading space, and two bytes for each of the 2 * kDepth delimiters: 400002.
  // At depth 1 the string is `T ( ) `, 6 bytes.
  EXPECT_EQ(got[0].size(), 1u + 1 + 4u * kDepth);
}

// Every write of write_text makes its own room, whatever the records hold:
// literals too, a form that textable_records never marks, and long texts,
// into a writer that starts with little or no room (the sanitizer build
// sees any byte written past the buffer). A record written in one go past
// its room is an internal error.
TEST(CallSiteText, WritesEveryRecordWithinItsRoom) {
  const std::string name(5000, 'n');
  const std::string literal = "\"" + std::string(5000, 'x') + "\"";
  TokenStream tokens;
  // One space opens the text and one follows each token, so the rounds below join without a gap or
  // a double space.
  std::string text = " ";
  for (int k = 0; k < 4; ++k) {
    tokens.ident(view_of(name));
    tokens.literal(view_of(literal));
    tokens.quote(":: { a } ->");
    text += name + " " + literal + " :: { a } -> ";
  }
  // The whole text has 1 + 4 * 10016 = 40065 bytes, so only the last estimate covers it; the
  // others make the writer grow on the way.
  for (const std::size_t estimate : {0, 1, 2, 7, 5001, 50000}) {
    SCOPED_TRACE(estimate);
    // Text already in the string must survive, both when the writer is set up and when it grows.
    String out("head");
    ByteWriter writer(out, estimate);
    write_text(tokens, 0, tokens.size(), writer);
    writer.finish();
    EXPECT_EQ(out, "head" + text);
  }
  String out;
  ByteWriter writer(out, 0);
  // Room for 4 bytes ends at record + 4, so record + 5 claims one byte too many.
  char* const record = writer.room_for(4);
  EXPECT_THROW(writer.wrote_to(record + 5), Panic);
}

TEST(CallSiteText, AcceptsOnlyWhatItWrites) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Each text begins and ends with a space, so a rejection is due to what stands between. A digit
  // may follow a letter, as in `a1`, but may not come first, as in `1a`.
  const std::vector<Case> cases = {
      {" a :: b ( c ) [ ] { } '_ ", true},
      {" a1 _b ", true},
      {" == ..= 'a ", true},
      {" 1a ", false},    // numbers are literals, never text
      {" 1 ", false},
      {" a' ", false},    // quote() would read a prefixed literal
      {" a# ", false},
      {" 'a' ", false},   // a character literal
      {" ' ", false},
      {" // ", false},    // comments
      {" /* ", false},
      {" \"s\" ", false}, // no literals
      {" ( ] ", false},
      {" ( ", false},
      {" ) ", false},
      {" a\tb ", false},
      {" \xc3\xa9 ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_call_site_text(c.text), c.ok);
  }
}

TEST(CallSiteText, MalformedTextRecordsAreRejected) {
  // Why `bytes` do not decode against a table of two spans; empty when they do.
  auto why = [](const std::string& bytes) {
    TokenStream tokens;
    const Result<void> decoded =
        decode_wire(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 2, tokens);
    return decoded.ok() ? std::string() : decoded.error().messages.front().text.to<std::string>();
  };
  // The length is passed because the bytes contain zeros, where a plain C string would end: 1 kind
  // byte + 4 length bytes + 4 text bytes = 9. The space after the last `\x00` also ends that
  // escape, which would otherwise take in the `1a`.
  const std::string error = why(std::string("\x08\x04\x00\x00\x00 1a ", 9));
  EXPECT_NE(error.find("malformed call-site text"), std::string::npos) << error;
  // A text record of length zero is an error too; only the failure is checked, not its message.
  EXPECT_NE(why(std::string("\x08\x00\x00\x00\x00", 5)), "");
  // Text carries the call site only: no resolution.
  const std::string resolved = why(std::string("\x88\x03\x00\x00\x00 a ", 8));
  EXPECT_NE(resolved.find("unknown record kind"), std::string::npos) << resolved;
}

}  // namespace
}  // namespace tellwise
