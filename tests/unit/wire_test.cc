/*
 * Checks the binary form of token streams in both directions: streams built by hand are encoded,
 * decoded and compared record by record, and buffers spelled out byte by byte are decoded or
 * matched against the encoder. In those buffers a record is a kind byte (0 ident, 1 punct, 2
 * literal, 3 open, 4 close) followed by its fields, with 32-bit numbers low byte first. The high
 * bit of the kind announces a second span id, the resolution. A close is the bare kind byte.
 */
#include "core_text.h"
#include "syntax/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tellwise {
namespace {

// `span_count` is an exclusive limit on span ids: with 3, id 2 decodes and id 3 is refused. A test
// that expects success passes at least its highest id plus one.
Result<TokenStream> decode(const std::string& bytes, std::uint32_t span_count) {
  TokenStream out;
  Result<void> decoded = decode_wire(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size(), span_count, out);
  if (!decoded.ok()) return std::move(decoded.error());
  return out;
}

// Why a decode failed; empty when it did not.
std::string why(const Result<TokenStream>& decoded) {
  return decoded.ok() ? std::string() : decoded.error().messages.front().text.to<std::string>();
}

// Compares every field of every record, partners included.
void expect_same(const TokenStream& a, const TokenStream& b) {
  // ASSERT leaves this function on a size mismatch, so the loop never indexes past the end of the
  // shorter stream; the EXPECT inside it goes on and shows every differing record.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(same_token(a[i], b[i])) << "record " << i;
  }
}

void expect_round_trip(const TokenStream& tokens, std::uint32_t span_count) {
  String bytes;
  encode_wire(tokens, bytes);
  const Result<TokenStream> decoded = decode(bytes.to<std::string>(), span_count);
  ASSERT_TRUE(decoded.ok()) << why(decoded);
  expect_same(tokens, decoded.value());
}

TEST(Wire, RoundTripsEveryRecordKindAndDelimiter) {
  TokenStream tokens;
  tokens.ident("r#type", SpanId{2});
  tokens.punct('\'', Spacing::Joint, SpanId{3});
  tokens.ident("a", SpanId{4});
  tokens.open(Delimiter::Parenthesis, SpanId{5});
  tokens.literal("r#\"quote \" inside\"#", SpanId{300});
  tokens.open(Delimiter::Brace, SpanId{6});
  tokens.open(Delimiter::Bracket, SpanId{7});
  tokens.open(Delimiter::None, SpanId{8});
  // 70000 is 0x11170, so this id fills three of its four bytes, and 300 above fills two; the limit
  // passed below is 70000 + 1.
  tokens.punct(':', Spacing::Joint, SpanId{70000});
  tokens.punct(':', Spacing::Alone, kMixedSite);
  tokens.close();
  tokens.close();
  tokens.close();
  tokens.literal("1u8", kCallSite);
  tokens.close();
  tokens.open(Delimiter::None, SpanId{9});
  tokens.close();
  tokens.literal("\"caf\xc3\xa9\"", SpanId{10});
  expect_round_trip(tokens, 70001);
}

// A token located at one span and resolved at another carries both ids; a
// group's resolution is on its Close record too.
TEST(Wire, CarriesTheResolutionOfEveryKindThatHasASpan) {
  TokenStream tokens;
  tokens.ident("x", SpanId{2});
  tokens.punct(',', Spacing::Alone, SpanId{3});
  tokens.literal("\"t\"", SpanId{4});
  tokens.open(Delimiter::Brace, SpanId{5});
  tokens.ident("y", SpanId{6});
  tokens.close();
  // Applies to every record from index 0 to the end of the stream so far, the Close at index 5
  // included. The group opened next is not touched, which is why record 6 is expected to have no
  // resolution.
  tokens.resolve_at(0, kCallSite);
  // A group located and resolved at one span, around a token that is not.
  tokens.open(Delimiter::Parenthesis, SpanId{7});
  tokens.ident("z", SpanId{7});
  // size() - 1 is the index of `z`, 7, so only that record is resolved; the Close appended after
  // it takes index 8 and stays unresolved.
  tokens.resolve_at(tokens.size() - 1, kCallSite);
  tokens.close();
  EXPECT_EQ(tokens[4].resolved, kCallSite);
  EXPECT_EQ(tokens[5].resolved, kCallSite);
  EXPECT_EQ(tokens[6].resolved, kNoSpan);
  EXPECT_EQ(tokens[7].resolved, kCallSite);
  EXPECT_EQ(tokens[8].resolved, kNoSpan);
  expect_round_trip(tokens, 8);

  TokenStream one;
  one.ident("ab", SpanId{5});
  one.resolve_at(0, SpanId{1});
  String bytes;
  encode_wire(one, bytes);
  // 1 kind byte with the high bit set, 4 for span 5, 4 for resolution 1, 4 for length 2 and 2 of
  // text make 15. The length is passed explicitly because the string would otherwise end at its
  // first zero byte.
  EXPECT_EQ(bytes, std::string("\x80\x05\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00"
                               "ab",
                               15));
}

TEST(Wire, AcceptsEveryPunctuationCharacter) {
  TokenStream tokens;
  for (const char c : std::string("=<>!~+-*/%^&|@.,;:#$?'")) tokens.punct(c);
  expect_round_trip(tokens, 2);
}

TEST(Wire, EncodesLittleEndian) {
  TokenStream tokens;
  tokens.ident("ab", SpanId{0x01020304});
  tokens.punct('#', Spacing::Joint, SpanId{5});
  tokens.open(Delimiter::Bracket, SpanId{6});
  tokens.close();
  String bytes;
  encode_wire(tokens, bytes);
  // 11 bytes for the ident, 7 for the punct, 6 for the open and 1 for the close make 25. An open
  // record puts its delimiter before the span id. The literal is split before `ab` because a hex
  // escape takes in all hex digits that follow it.
  EXPECT_EQ(bytes, std::string("\x00\x04\x03\x02\x01\x02\x00\x00\x00"
                               "ab"
                               "\x01\x05\x00\x00\x00#\x01"
                               "\x03\x02\x06\x00\x00\x00"
                               "\x04",
                               25));
}

// Every byte of a 32-bit field counts, the highest too: a span id and a
// length of 2^24 or more are not read as their low three bytes.
TEST(Wire, ReadsTheHighByteOfEachField) {
  const Result<TokenStream> spanned =
      decode(std::string("\x80\x02\x00\x00\x01\x03\x00\x00\x02\x01\x00\x00\x00x", 14),
             0x02000004);
  ASSERT_TRUE(spanned.ok()) << why(spanned);
  EXPECT_EQ(spanned.value()[0].span, SpanId{0x01000002});
  EXPECT_EQ(spanned.value()[0].resolved, SpanId{0x02000003});
  // A length of 2^24 + 1 before a text of one byte.
  const Result<TokenStream> long_text =
      decode(std::string("\x00\x00\x00\x00\x00\x01\x00\x00\x01x", 10), 1);
  // Dropping the high byte would turn the length 0x01000001 into 1, which fits the `x`, and the
  // decode would succeed.
  EXPECT_NE(why(long_text).find("truncated"), std::string::npos) << why(long_text);
}

// The answer's buffer starts from an estimate of a few bytes per record;
// long texts, as records and as call-site text, grow it instead of passing
// its end (which the sanitizer build would catch).
TEST(Wire, AnswersLongerThanTheirEstimateGrowTheBuffer) {
  const std::string long_name(100000, 'n');
  TokenStream tokens;
  tokens.ident(view_of(long_name));                                   // call-site text
  tokens.literal(view_of("\"" + std::string(100000, 'x') + "\""));  // a record
  tokens.ident(view_of(long_name), SpanId{2});                        // a record
  tokens.open(Delimiter::Brace);
  tokens.ident(view_of(long_name));
  tokens.close();
  String bytes("", 1);  // after a status byte, as the entry writes it
  encode_answer(tokens, bytes);
  ASSERT_EQ(bytes[0], '\0');
  // The status byte is no part of the wire buffer, so decoding starts at offset 1.
  const Result<TokenStream> decoded = decode(bytes.substr(1).to<std::string>(), 3);
  ASSERT_TRUE(decoded.ok()) << why(decoded);
  expect_same(tokens, decoded.value());
}

TEST(Wire, EmptyBufferIsAnEmptyStream) {
  TokenStream decoded;
  ASSERT_TRUE(decode_wire(nullptr, 0, 2, decoded).ok());
  EXPECT_TRUE(decoded.empty());
}

TEST(Wire, DeepNestingDecodesWithoutRecursion) {
  constexpr int kDepth = 200000;
  std::string bytes;
  for (int i = 0; i < kDepth; ++i) bytes += std::string("\x03\x00\x00\x00\x00\x00", 6);
  bytes += std::string("\x00\x00\x00\x00\x00\x01\x00\x00\x00x", 10);
  bytes += std::string(kDepth, '\x04');
  const Result<TokenStream> decoded = decode(bytes, 2);
  ASSERT_TRUE(decoded.ok()) << why(decoded);
  const TokenStream& tokens = decoded.value();
  ASSERT_EQ(tokens.size(), 2u * kDepth + 1);
  // Records 0 to 199999 open, 200000 is `x` and 200001 to 400000 close, so the first open pairs
  // with the last close and the innermost open, 199999, with 200001.
  EXPECT_EQ(tokens[0].partner, 2u * kDepth);
  EXPECT_EQ(tokens[kDepth - 1].partner, kDepth + 1u);
  String again;
  encode_wire(tokens, again);
  EXPECT_EQ(again, bytes);
}

TEST(Wire, RejectsMalformedBuffers) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // A complete ident record with span 2, valid on its own, so the case that uses it fails for its
  // unclosed group alone.
  const std::string ident_x("\x00\x02\x00\x00\x00\x01\x00\x00\x00x", 10);
  // A Close has no span, so 0x84 counts as an unknown kind rather than a resolved Close. In
  // `resolution missing` only two bytes are left where four are needed, and in `huge length` a
  // length of 0xffffffff meets a single byte of text.
  const std::vector<Case> cases = {
      {"unknown kind", std::string("\x05", 1), "unknown record kind"},
      {"resolved close", std::string("\x84", 1), "unknown record kind"},
      {"resolved unknown kind", std::string("\x85", 1), "unknown record kind"},
      {"resolution missing", std::string("\x81\x01\x00\x00\x00#\x00", 7), "truncated"},
      {"resolution out of range",
       std::string("\x81\x01\x00\x00\x00\x03\x00\x00\x00#\x00", 11),
       "span id out of range"},
      {"kind past the last", std::string("\xff", 1), "unknown record kind"},
      {"ident without span", std::string("\x00\x02\x00", 3), "truncated"},
      {"ident without length", std::string("\x00\x02\x00\x00\x00", 5), "truncated"},
      {"text past the end", std::string("\x00\x02\x00\x00\x00\x05\x00\x00\x00xy", 11),
       "truncated"},
      {"huge length", std::string("\x02\x02\x00\x00\x00\xff\xff\xff\xff\"", 10),
       "truncated"},
      {"empty ident", std::string("\x00\x02\x00\x00\x00\x00\x00\x00\x00", 9),
       "empty token text"},
      {"empty literal", std::string("\x02\x02\x00\x00\x00\x00\x00\x00\x00", 9),
       "empty token text"},
      {"span out of range", std::string("\x01\x03\x00\x00\x00#\x00", 7),
       "span id out of range"},
      {"span far out of range", std::string("\x03\x00\xff\xff\xff\xff\x04", 7),
       "span id out of range"},
      {"punct without spacing", std::string("\x01\x02\x00\x00\x00#", 6), "truncated"},
      {"letter as punct", std::string("\x01\x02\x00\x00\x00" "a\x00", 7),
       "unknown punctuation"},
      {"nul as punct", std::string("\x01\x02\x00\x00\x00\x00\x00", 7),
       "unknown punctuation"},
      {"delimiter as punct", std::string("\x01\x02\x00\x00\x00(\x00", 7),
       "unknown punctuation"},
      {"spacing 2", std::string("\x01\x02\x00\x00\x00#\x02", 7), "unknown spacing"},
      {"unknown delimiter", std::string("\x03\x04\x00\x00\x00\x00\x04", 7),
       "unknown delimiter"},
      {"open without span", std::string("\x03\x00\x00", 3), "truncated"},
      {"close first", std::string("\x04", 1), "never opened"},
      {"one close too many",
       std::string("\x03\x00\x00\x00\x00\x00\x04\x04", 8), "never opened"},
      {"unclosed group", std::string("\x03\x01\x00\x00\x00\x00", 6) + ident_x,
       "never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<TokenStream> decoded = decode(c.bytes, 3);
    EXPECT_FALSE(decoded.ok());
    // On an unexpected success this is empty, so the search below fails as well, without error()
    // being called.
    const std::string error = why(decoded);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tellwise
