#include "syntax/wire.h"

#include <cstring>
#include "syntax/move.h"
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "syntax/byte_writer.h"
#include "syntax/call_site_text.h"
#include "syntax/char_class.h"

namespace tellwise {

namespace {

// A bounds-checked cursor over the input buffer.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t length) : data_(data), length_(length) {}

  bool done() const { return pos_ == length_; }
  std::size_t offset() const { return pos_; }
  std::size_t size() const { return length_; }

  bool byte(std::uint8_t& out) {
    if (length_ - pos_ < 1) return false;
    out = data_[pos_++];
    return true;
  }
  bool u32(std::uint32_t& out) {
    if (length_ - pos_ < 4) return false;
    out = static_cast<std::uint32_t>(data_[pos_]) |
          static_cast<std::uint32_t>(data_[pos_ + 1]) << 8 |
          static_cast<std::uint32_t>(data_[pos_ + 2]) << 16 |
          static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool text(std::uint32_t size, StringView& out) {
    if (length_ - pos_ < size) return false;
    out = StringView(reinterpret_cast<const char*>(data_ + pos_), size);
    pos_ += size;
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t length_;
  std::size_t pos_ = 0;
};

// Writes `value` little-endian at `out` and returns the byte after it.
TELLWISE_ALWAYS_INLINE char* put_u32(std::uint32_t value, char* out) {
  out[0] = static_cast<char>(value & 0xff);
  out[1] = static_cast<char>((value >> 8) & 0xff);
  out[2] = static_cast<char>((value >> 16) & 0xff);
  out[3] = static_cast<char>((value >> 24) & 0xff);
  return out + 4;
}

// Reads a stream's records into a TokenStream. Each step returns null when
// its bytes are sound, or why they are not: a static text, so that a
// failure makes no message until decode_wire makes the one it returns.
class Decoder {
 public:
  Decoder(const std::uint8_t* data, std::size_t length, std::uint32_t span_count,
          TokenStream& out)
      : in_(data, length), span_count_(span_count), out_(out) {}

  // Reads every record; then checks that every group is closed.
  const char* all() {
    // Every record takes at least one byte; most take six or more.
    out_.reserve(in_.size() / 6);
    while (!in_.done()) {
      start_ = in_.offset();
      if (const char* why = record()) return why;
    }
    start_ = kAtEnd;
    return depth_ == 0 ? nullptr : "group opened but never closed at the end of the input";
  }

  // Where the record that failed starts, or kAtEnd.
  std::size_t start() const { return start_; }
  static constexpr std::size_t kAtEnd = static_cast<std::size_t>(-1);

 private:
  // Reads one record: its kind byte, then the fields of that kind.
  const char* record() {
    std::uint8_t kind = 0;
    in_.byte(kind);
    resolution_ = kNoSpan;
    // A Close has no span and Text only the call site's, so a resolved
    // Close or Text stays an unknown kind.
    resolved_ = (kind & kWireResolved) != 0 &&
                kind != (kWireResolved | static_cast<std::uint8_t>(WireRecord::Close)) &&
                kind != (kWireResolved | static_cast<std::uint8_t>(WireRecord::Text));
    if (resolved_) kind &= static_cast<std::uint8_t>(~kWireResolved);
    const std::size_t before = out_.size();
    SpanId span;
    StringView text;
    std::uint8_t c = 0;
    std::uint8_t code = 0;
    switch (static_cast<WireRecord>(kind)) {
      case WireRecord::Ident:
      case WireRecord::Literal:
        if (const char* why = read_span(span)) return why;
        if (const char* why = read_text(text)) return why;
        if (kind == static_cast<std::uint8_t>(WireRecord::Ident)) {
          out_.ident(text, span);
        } else {
          out_.literal(text, span);
        }
        break;
      case WireRecord::Punct:
        if (const char* why = read_span(span)) return why;
        if (!in_.byte(c) || !in_.byte(code)) return kTruncated;
        if (!char_is(static_cast<char>(c), kPunctChar)) return "unknown punctuation character";
        if (code > static_cast<std::uint8_t>(WireSpacing::Joint)) return "unknown spacing";
        out_.punct(static_cast<char>(c), static_cast<Spacing>(code), span);
        break;
      case WireRecord::Open:
        if (!in_.byte(code)) return kTruncated;
        if (code > static_cast<std::uint8_t>(WireDelimiter::None)) return "unknown delimiter";
        if (const char* why = read_span(span)) return why;
        out_.open(static_cast<Delimiter>(code), span);
        ++depth_;
        break;
      case WireRecord::Text:
        if (const char* why = read_text(text)) return why;
        if (span_count_ == 0 || !is_call_site_text(text)) return "malformed call-site text";
        out_.quote(text, kCallSite);
        break;
      case WireRecord::Close:
        if (depth_ == 0) return "group closed but never opened";
        out_.close();
        --depth_;
        break;
      default:
        return "unknown record kind";
    }
    if (resolution_ != kNoSpan) out_.set_resolved(before, resolution_);
    return nullptr;
  }

  // Reads one span id.
  const char* read_id(SpanId& span) {
    std::uint32_t id = 0;
    if (!in_.u32(id)) return kTruncated;
    if (id >= span_count_) return "span id out of range";
    span = SpanId{id};
    return nullptr;
  }

  // Reads the record's span, and its resolution when the kind byte says
  // there is one.
  const char* read_span(SpanId& span) {
    const char* why = read_id(span);
    if (why == nullptr && resolved_) why = read_id(resolution_);
    return why;
  }

  // Reads the length-prefixed, non-empty text of an identifier or literal.
  const char* read_text(StringView& text) {
    std::uint32_t size = 0;
    if (!in_.u32(size) || !in_.text(size, text)) return kTruncated;
    return text.empty() ? "empty token text" : nullptr;
  }

  static constexpr const char* kTruncated = "truncated record";

  Reader in_;
  std::uint32_t span_count_;
  TokenStream& out_;
  std::size_t start_ = 0;       // where the current record starts
  std::size_t depth_ = 0;       // open groups; TokenStream tracks which ones
  bool resolved_ = false;       // the current record carries a resolution
  SpanId resolution_ = kNoSpan;  // and this is it
};

}  // namespace

Result<void> decode_wire(const std::uint8_t* data, std::size_t length, std::uint32_t span_count,
                         TokenStream& out) {
  Decoder decoder(data, length, span_count, out);
  const char* const why = decoder.all();
  if (why == nullptr) return {};
  // The message is completed where it lies, in the error returned.
  Error error = Error::at(kCallSite, why);
  if (decoder.start() != Decoder::kAtEnd) {
    String& message = error.messages.front().text;
    message += " at byte ";
    message.append_decimal(decoder.start());
  }
  return error;
}

namespace {

// Writes the record of `t` at `p` (at most kLongestRecordHead bytes and its
// text) and returns the byte after it. The kind byte is the token's own
// kind, numbered as the wire numbers it, with the resolved flag when the
// token has a resolution.
char* put_record(const Token& t, char* p) {
  if (t.kind == TokenKind::Close) {
    *p = static_cast<char>(WireRecord::Close);
    return p + 1;
  }
  const bool resolved = t.resolved != kNoSpan;
  *p++ = static_cast<char>(static_cast<std::uint8_t>(t.kind) | (resolved ? kWireResolved : 0));
  if (t.kind == TokenKind::Open) *p++ = static_cast<char>(t.delimiter);
  p = put_u32(t.span.id(), p);
  if (resolved) p = put_u32(t.resolved.id(), p);
  if (t.kind == TokenKind::Punct) {
    *p++ = t.punct;
    *p++ = static_cast<char>(t.spacing);
  } else if (t.kind != TokenKind::Open) {  // an identifier or a literal
    const std::size_t length = t.text.size();
    p = put_u32(static_cast<std::uint32_t>(length), p);
    std::memcpy(p, t.text.data(), length);
    p += length;
  }
  return p;
}

// The longest record head: kind, span, resolution and text length.
constexpr std::size_t kLongestRecordHead = 13;
// A Text record's head: kind and text length.
constexpr std::size_t kTextHead = 5;
// The answer's first estimate, per record: records take 7 bytes and an
// identifier's text, or less as text.
constexpr std::size_t kEstimatePerRecord = 12;

// Appends the records of `tokens` to `out`, the runs of trees that
// `textable` marks (one byte per record) as Text records.
void encode_records(const TokenStream& tokens, const char* textable, String& out) {
  const Token* const records = tokens.data();
  const std::size_t count = tokens.size();
  ByteWriter writer(out, kEstimatePerRecord * count + kTextHead);
  std::size_t i = 0;
  while (i < count) {
    if (!textable[i]) {
      char* const record = writer.room_for(kLongestRecordHead + records[i].text.size());
      writer.wrote_to(put_record(records[i], record));
      ++i;
      continue;
    }
    // The run of textable trees from `i`, up to the end of the group.
    std::size_t end = i;
    while (end < count && textable[end] && records[end].kind != TokenKind::Close) {
      end = records[end].kind == TokenKind::Open ? records[end].partner + 1 : end + 1;
    }
    // The head's length is the text's, known once it is written.
    const std::size_t head = writer.offset();
    writer.wrote_to(writer.room_for(kTextHead) + kTextHead);
    write_text(tokens, i, end, writer);
    const std::size_t text_length = writer.offset() - head - kTextHead;
    char* const head_bytes = writer.at(head);
    head_bytes[0] = static_cast<char>(WireRecord::Text);
    put_u32(static_cast<std::uint32_t>(text_length), head_bytes + 1);
    i = end;
  }
  writer.finish();
}

}  // namespace

void encode_wire(const TokenStream& tokens, String& out) {
  // The answer's writer, with no record marked as text.
  String none;
  none.resize(tokens.size());
  encode_records(tokens, none.data(), out);
}

void encode_answer(const TokenStream& tokens, String& out) {
  const String textable = textable_records(tokens);
  encode_records(tokens, textable.data(), out);
}

}  // namespace tellwise
