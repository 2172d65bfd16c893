#include "syntax/wire.h"

#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/call_site_text.h"
#include "syntax/char_class.h"

namespace tellwise {

namespace {

enum class Record : std::uint8_t {
  Ident = 0,
  Punct = 1,
  Literal = 2,
  Open = 3,
  Close = 4,
  Text = 8,
};
// Set on the kind byte of a record whose span is followed by a resolution.
constexpr std::uint8_t kResolved = 0x80;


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
  bool text(std::uint32_t size, std::string_view& out) {
    if (length_ - pos_ < size) return false;
    out = std::string_view(reinterpret_cast<const char*>(data_ + pos_), size);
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

std::string at(std::size_t offset, std::string_view what) {
  std::string message(what);
  message += " at byte ";
  message += std::to_string(offset);
  return message;
}

Error malformed(std::string why) { return Error::at(kCallSite, std::move(why)); }

}  // namespace

Result<TokenStream> decode_wire(const std::uint8_t* data, std::size_t length,
                                std::uint32_t span_count) {
  std::string error;  // why the input is rejected, set where it is found
  Reader in(data, length);
  TokenStream out;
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
  auto read_text = [&](std::size_t start, std::string_view& text) {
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
    resolved = (kind & kResolved) != 0 &&
               kind != (kResolved | static_cast<std::uint8_t>(Record::Close)) &&
               kind != (kResolved | static_cast<std::uint8_t>(Record::Text));
    if (resolved) kind &= static_cast<std::uint8_t>(~kResolved);
    const std::size_t before = out.size();
    SpanId span;
    std::string_view text;
    switch (static_cast<Record>(kind)) {
      case Record::Ident:
      case Record::Literal:
        if (!read_span(start, span) || !read_text(start, text)) return malformed(std::move(error));
        if (static_cast<Record>(kind) == Record::Ident) {
          out.ident(text, span);
        } else {
          out.literal(text, span);
        }
        break;
      case Record::Punct: {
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
        if (spacing > 1) {
          error = at(start, "unknown spacing");
          return malformed(std::move(error));
        }
        out.punct(static_cast<char>(c), spacing ? Spacing::Joint : Spacing::Alone, span);
        break;
      }
      case Record::Open: {
        std::uint8_t delimiter = 0;
        if (!in.byte(delimiter)) {
          error = at(start, "truncated record");
          return malformed(std::move(error));
        }
        if (delimiter > static_cast<std::uint8_t>(Delimiter::None)) {
          error = at(start, "unknown delimiter");
          return malformed(std::move(error));
        }
        if (!read_span(start, span)) return malformed(std::move(error));
        out.open(static_cast<Delimiter>(delimiter), span);
        ++depth;
        break;
      }
      case Record::Text:
        if (!read_text(start, text)) return malformed(std::move(error));
        if (span_count == 0 || !is_call_site_text(text)) {
          error = at(start, "malformed call-site text");
          return malformed(std::move(error));
        }
        out.quote(text, kCallSite);
        break;
      case Record::Close:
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
  return out;
}

namespace {

// Writes the record of `t` at `p` (record_size(t) bytes) and returns the byte
// after it.
char* put_record(const Token& t, char* p) {
  const std::uint8_t flag = t.resolved == kNoSpan ? 0 : kResolved;
  // The kind byte, and the span with its resolution.
  auto put_kind = [&](Record kind) {
    *p++ = static_cast<char>(static_cast<std::uint8_t>(kind) | flag);
  };
  auto put_span = [&] {
    p = put_u32(t.span.id(), p);
    if (flag != 0) p = put_u32(t.resolved.id(), p);
  };
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Literal: {
      put_kind(t.kind == TokenKind::Ident ? Record::Ident : Record::Literal);
      put_span();
      const std::size_t length = t.text.size();
      p = put_u32(static_cast<std::uint32_t>(length), p);
      std::memcpy(p, t.text.data(), length);
      return p + length;
    }
    case TokenKind::Punct:
      put_kind(Record::Punct);
      put_span();
      *p++ = t.punct;
      *p++ = t.spacing == Spacing::Joint ? 1 : 0;
      return p;
    case TokenKind::Open:
      put_kind(Record::Open);
      *p++ = static_cast<char>(t.delimiter);
      put_span();
      return p;
    case TokenKind::Close:
      break;
  }
  *p++ = static_cast<char>(Record::Close);
  return p;
}

}  // namespace

void encode_wire(const TokenStream& tokens, std::string& out) {
  // Sized first and then written in place: growing the buffer byte by byte
  // showed in profiles of the derive.
  std::size_t size = 0;
  for (const Token& t : tokens) size += record_size(t);
  const std::size_t start = out.size();
  out.resize(start + size);
  char* p = &out[start];
  for (const Token& t : tokens) p = put_record(t, p);
}

void encode_answer(const TokenStream& tokens, std::string& out) {
  const std::vector<std::uint8_t> textable_list = textable_records(tokens);
  const std::uint8_t* const textable = textable_list.data();
  // Written in place into room for the worst case: a record takes at most
  // 13 bytes and its text, and as text a token never takes more than its
  // record and six bytes (a Text record's head).
  const Token* const records = tokens.data();
  const std::size_t count = tokens.size();
  std::size_t room = 0;
  for (std::size_t i = 0; i < count; ++i) room += 19 + records[i].text.size();
  const std::size_t start = out.size();
  out.resize(start + room);
  char* const begin = &out[0];
  char* p = begin + start;
  std::size_t i = 0;
  while (i < count) {
    if (!textable[i]) {
      p = put_record(records[i], p);
      ++i;
      continue;
    }
    // The run of textable trees from `i`, up to the end of the group.
    std::size_t end = i;
    while (end < count && textable[end] && records[end].kind != TokenKind::Close) {
      end = records[end].kind == TokenKind::Open ? records[end].partner + 1 : end + 1;
    }
    *p++ = static_cast<char>(Record::Text);
    char* const length = p;
    char* const text = p + 4;
    p = write_text(tokens, i, end, text);
    put_u32(static_cast<std::uint32_t>(p - text), length);
    i = end;
  }
  out.resize(static_cast<std::size_t>(p - begin));
}

}  // namespace tellwise
