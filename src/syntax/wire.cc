#include "syntax/wire.h"

#include <cstring>
#include "syntax/strings.h"
#include <utility>
#include "syntax/vector.h"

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
char* put_u32(std::uint32_t value, char* out) {
  out[0] = static_cast<char>(value & 0xff);
  out[1] = static_cast<char>((value >> 8) & 0xff);
  out[2] = static_cast<char>((value >> 16) & 0xff);
  out[3] = static_cast<char>((value >> 24) & 0xff);
  return out + 4;
}

// The encoded size of one record.
std::size_t record_size(const Token& t) {
  const std::size_t resolution = t.resolved == kNoSpan ? 0 : 4;
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Literal:
      return 9 + resolution + t.text.size();
    case TokenKind::Punct:
      return 7 + resolution;
    case TokenKind::Open:
      return 6 + resolution;
    case TokenKind::Close:
      break;
  }
  return 1;
}

String at(std::size_t offset, StringView what) {
  String message(what);
  message += " at byte ";
  message += to_decimal(offset);
  return message;
}

Error malformed(String why) { return Error::at(kCallSite, std::move(why)); }

}  // namespace

Result<void> decode_wire(const std::uint8_t* data, std::size_t length, std::uint32_t span_count,
                         TokenStream& out) {
  String error;  // why the input is rejected, set where it is found
  Reader in(data, length);
  // Every record takes at least one byte; most take six or more.
  out.reserve(length / 6);
  std::size_t depth = 0;  // open groups; TokenStream tracks which ones

  // Reads one span id of the record that starts at `start`.
  auto read_id = [&](std::size_t start, SpanId& span) {
    std::uint32_t id = 0;
    if (!in.u32(id)) {
      error = at(start, "truncated record");
      return false;
    }
    if (id >= span_count) {
      error = at(start, "span id out of range");
      return false;
    }
    span = SpanId{id};
    return true;
  };
  bool resolved = false;      // the current record carries a resolution
  SpanId resolution = kNoSpan;  // and this is it
  // Reads the span of the record that starts at `start`, and its
  // resolution when the kind byte says there is one.
  auto read_span = [&](std::size_t start, SpanId& span) {
    return read_id(start, span) && (!resolved || read_id(start, resolution));
  };
  // Reads the length-prefixed, non-empty text of an identifier or literal.
  auto read_text = [&](std::size_t start, StringView& text) {
    std::uint32_t size = 0;
    if (!in.u32(size) || !in.text(size, text)) {
      error = at(start, "truncated record");
      return false;
    }
    if (text.empty()) {
      error = at(start, "empty token text");
      return false;
    }
    return true;
  };

  while (!in.done()) {
    const std::size_t start = in.offset();
    std::uint8_t kind = 0;
    in.byte(kind);
    resolution = kNoSpan;
    // A Close has no span and Text only the call site's, so a resolved
    // Close or Text stays an unknown kind.
    resolved = (kind & kWireResolved) != 0 &&
               kind != (kWireResolved | static_cast<std::uint8_t>(WireRecord::Close)) &&
               kind != (kWireResolved | static_cast<std::uint8_t>(WireRecord::Text));
    if (resolved) kind &= static_cast<std::uint8_t>(~kWireResolved);
    const std::size_t before = out.size();
    SpanId span;
    StringView text;
    switch (static_cast<WireRecord>(kind)) {
      case WireRecord::Ident:
      case WireRecord::Literal:
        if (!read_span(start, span) || !read_text(start, text)) return malformed(std::move(error));
        if (static_cast<WireRecord>(kind) == WireRecord::Ident) {
          out.ident(text, span);
        } else {
          out.literal(text, span);
        }
        break;
      case WireRecord::Punct: {
        std::uint8_t c = 0;
        std::uint8_t spacing = 0;
        if (!read_span(start, span)) return malformed(std::move(error));
        if (!in.byte(c) || !in.byte(spacing)) {
          error = at(start, "truncated record");
          return malformed(std::move(error));
        }
        if (!char_is(static_cast<char>(c), kPunctChar)) {
          error = at(start, "unknown punctuation character");
          return malformed(std::move(error));
        }
        if (spacing > static_cast<std::uint8_t>(WireSpacing::Joint)) {
          error = at(start, "unknown spacing");
          return malformed(std::move(error));
        }
        out.punct(static_cast<char>(c), static_cast<Spacing>(spacing), span);
        break;
      }
      case WireRecord::Open: {
        std::uint8_t delimiter = 0;
        if (!in.byte(delimiter)) {
          error = at(start, "truncated record");
          return malformed(std::move(error));
        }
        if (delimiter > static_cast<std::uint8_t>(WireDelimiter::None)) {
          error = at(start, "unknown delimiter");
          return malformed(std::move(error));
        }
        if (!read_span(start, span)) return malformed(std::move(error));
        out.open(static_cast<Delimiter>(delimiter), span);
        ++depth;
        break;
      }
      case WireRecord::Text:
        if (!read_text(start, text)) return malformed(std::move(error));
        if (span_count == 0 || !is_call_site_text(text)) {
          error = at(start, "malformed call-site text");
          return malformed(std::move(error));
        }
        out.quote(text, kCallSite);
        break;
      case WireRecord::Close:
        if (depth == 0) {
          error = at(start, "group closed but never opened");
          return malformed(std::move(error));
        }
        out.close();
        --depth;
        break;
      default:
        error = at(start, "unknown record kind");
        return malformed(std::move(error));
    }
    if (resolution != kNoSpan) out.set_resolved(before, resolution);
  }
  if (depth != 0) {
    error = "group opened but never closed at the end of the input";
    return malformed(std::move(error));
  }
  return {};
}

namespace {

// Writes the record of `t` at `p` (record_size(t) bytes) and returns the byte
// after it.
char* put_record(const Token& t, char* p) {
  const std::uint8_t flag = t.resolved == kNoSpan ? 0 : kWireResolved;
  // The kind byte, and the span with its resolution.
  auto put_kind = [&](WireRecord kind) {
    *p++ = static_cast<char>(static_cast<std::uint8_t>(kind) | flag);
  };
  auto put_span = [&] {
    p = put_u32(t.span.id(), p);
    if (flag != 0) p = put_u32(t.resolved.id(), p);
  };
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Literal: {
      put_kind(t.kind == TokenKind::Ident ? WireRecord::Ident : WireRecord::Literal);
      put_span();
      const std::size_t length = t.text.size();
      p = put_u32(static_cast<std::uint32_t>(length), p);
      std::memcpy(p, t.text.data(), length);
      return p + length;
    }
    case TokenKind::Punct:
      put_kind(WireRecord::Punct);
      put_span();
      *p++ = t.punct;
      *p++ = static_cast<char>(t.spacing);
      return p;
    case TokenKind::Open:
      put_kind(WireRecord::Open);
      *p++ = static_cast<char>(t.delimiter);
      put_span();
      return p;
    case TokenKind::Close:
      break;
  }
  *p++ = static_cast<char>(WireRecord::Close);
  return p;
}

}  // namespace

void encode_wire(const TokenStream& tokens, String& out) {
  // Sized first and then written in place: growing the buffer byte by byte
  // showed in profiles of the derive.
  std::size_t size = 0;
  for (const Token& t : tokens) size += record_size(t);
  const std::size_t start = out.size();
  out.resize(start + size);
  char* p = &out[start];
  for (const Token& t : tokens) p = put_record(t, p);
}

namespace {

// An answer's bytes, written in place through a raw pointer that cannot
// pass the end: each write first makes sure of its room (`p + n <= limit`)
// and grows the buffer, geometrically, when the room is short. Reserved
// once up front from an estimate, so that growing is rare.
struct AnswerBuffer {
  AnswerBuffer(String& out, std::size_t estimate) : out(out) {
    const std::size_t start = out.size();
    out.resize(start + estimate);
    p = &out[start];
    limit = &out[0] + out.size();
  }

  // Makes room for `n` more bytes at `p`, keeping what is written.
  void grow(std::size_t n) {
    const std::size_t written = static_cast<std::size_t>(p - &out[0]);
    const std::size_t size = out.size();
    out.resize(written + n > 2 * size ? written + n : 2 * size);
    p = &out[0] + written;
    limit = &out[0] + out.size();
  }

  // Cuts the buffer to what is written.
  void finish() { out.resize(static_cast<std::size_t>(p - &out[0])); }

  String& out;
  char* p;
  char* limit;
};

// The longest record head: kind, span, resolution and text length.
constexpr std::size_t kLongestRecordHead = 13;
// A Text record's head: kind and text length.
constexpr std::size_t kTextHead = 5;
// The answer's first estimate, per record: records take 7 bytes and an
// identifier's text, or less as text.
constexpr std::size_t kEstimatePerRecord = 12;

}  // namespace

void encode_answer(const TokenStream& tokens, String& out) {
  const Vector<std::uint8_t> textable_list = textable_records(tokens);
  const std::uint8_t* const textable = textable_list.data();
  const Token* const records = tokens.data();
  const std::size_t count = tokens.size();
  AnswerBuffer buffer(out, kEstimatePerRecord * count + kTextHead);
  std::size_t i = 0;
  while (i < count) {
    if (!textable[i]) {
      const std::size_t room = kLongestRecordHead + records[i].text.size();
      if (static_cast<std::size_t>(buffer.limit - buffer.p) < room) buffer.grow(room);
      buffer.p = put_record(records[i], buffer.p);
      ++i;
      continue;
    }
    // The run of textable trees from `i`, up to the end of the group.
    std::size_t end = i;
    while (end < count && textable[end] && records[end].kind != TokenKind::Close) {
      end = records[end].kind == TokenKind::Open ? records[end].partner + 1 : end + 1;
    }
    // write_text stops short of the limit rather than pass it: then the
    // run is written again into a larger buffer.
    char* text_end = nullptr;
    while (text_end == nullptr) {
      if (static_cast<std::size_t>(buffer.limit - buffer.p) < kTextHead) buffer.grow(kTextHead);
      text_end = write_text(tokens, i, end, buffer.p + kTextHead, buffer.limit);
      if (text_end == nullptr) buffer.grow(2 * static_cast<std::size_t>(buffer.limit - buffer.p));
    }
    *buffer.p = static_cast<char>(WireRecord::Text);
    char* const text = buffer.p + kTextHead;
    put_u32(static_cast<std::uint32_t>(text_end - text), buffer.p + 1);
    buffer.p = text_end;
    i = end;
  }
  buffer.finish();
}

}  // namespace tellwise
