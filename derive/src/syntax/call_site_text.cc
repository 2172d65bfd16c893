#include "syntax/call_site_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "syntax/char_class.h"

namespace tellwise {

namespace {

// An identifier of ASCII letters, digits and `_` that starts with no digit,
// as quote() reads one (a raw `r#` one is not). Here and below the loops
// read the records and characters through plain pointers: this runs over
// every token of every answer.
TELLWISE_ALWAYS_INLINE bool plain_ident(const String& text) {
  const char* const p = text.data();
  const std::size_t size = text.size();
  if (size == 0 || !char_is(p[0], kWordStart)) return false;
  for (std::size_t i = 1; i < size; ++i) {
    if (!char_is(p[i], kWordContinue)) return false;
  }
  return true;
}

// Located and resolved at the call site, as parsed text is.
TELLWISE_ALWAYS_INLINE bool at_call_site(const Token& t) {
  return t.span == kCallSite && t.resolved == kNoSpan;
}

// A joint punctuation at the call site, which a run of text joins to the
// punctuation after it.
TELLWISE_ALWAYS_INLINE bool joint_at_call_site(const Token& t) {
  return t.kind == TokenKind::Punct && t.spacing == Spacing::Joint && at_call_site(t);
}

// Whether a leaf record other than an identifier or an alone punctuation
// (which textable_records decides itself) reads back alone: never a
// literal; a joint punctuation only as part of a run of them at the call
// site that ends alone and is exactly one operator (see operator_length),
// since the compiler joins every run of adjacent punctuation and quote()
// only operators, so the text of any other run reads back as other tokens;
// a joint `'` as the start of a lifetime.
bool textable_leaf(const Token* tokens, std::size_t size, std::size_t i) {
  const Token& t = tokens[i];
  if (t.kind != TokenKind::Punct || !at_call_site(t) || i + 1 >= size) return false;
  if (t.punct == '\'') {
    const Token& next = tokens[i + 1];
    return next.kind == TokenKind::Ident && at_call_site(next) &&
           plain_ident(next.text);
  }
  // The run of `i`, joint punctuation up to an alone one that ends it: two
  // characters or three, since no operator is longer, so the walks stop
  // once they find more.
  std::size_t first = i;
  while (first > 0 && i - first < 3 && joint_at_call_site(tokens[first - 1])) --first;
  std::size_t last = i + 1;
  while (last < size && last - first < 3 && joint_at_call_site(tokens[last])) ++last;
  if (last >= size || last - first > 2) return false;
  const Token& end = tokens[last];
  if (end.kind != TokenKind::Punct || end.spacing != Spacing::Alone ||
      !at_call_site(end)) {
    return false;
  }
  const char run[3] = {tokens[first].punct, tokens[first + 1].punct, end.punct};
  const std::size_t length = last - first + 1;
  return operator_length(run, length) == length;
}

}  // namespace

String textable_records(const TokenStream& stream) {
  const Token* const tokens = stream.data();
  const std::size_t size = stream.size();
  // Both arrays of bytes are Strings, which resize() zeroes in one call.
  String result;
  result.resize(size);
  char* const textable = &result[0];
  // For each open group, whether everything in it so far is textable; kept
  // on an explicit stack (streams nest deep), at most one entry per record.
  String stack;
  stack.resize(size);
  char* const open = &stack[0];
  std::size_t depth = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const Token& t = tokens[i];
    char ok = 0;
    if (t.kind == TokenKind::Open) {
      open[depth++] = at_call_site(t) && t.delimiter != Delimiter::None;
      continue;
    }
    if (t.kind == TokenKind::Close) {
      if (depth == 0) continue;
      ok = open[--depth];
      textable[t.partner] = ok;
    } else if (t.kind == TokenKind::Ident) {  // the common cases, without a call
      ok = at_call_site(t) && plain_ident(t.text);
    } else if (t.kind == TokenKind::Punct && t.spacing == Spacing::Alone) {
      // Any but a lone `'`, which does not lex.
      ok = at_call_site(t) && t.punct != '\'' && char_is(t.punct, kPunctChar);
    } else {
      ok = textable_leaf(tokens, size, i);
    }
    textable[i] = ok;
    if (!ok && depth > 0) open[depth - 1] = 0;
  }
  return result;
}

void write_text(const TokenStream& stream, std::size_t begin, std::size_t end, ByteWriter& out) {
  const Token* const tokens = stream.data();
  // Each record makes sure of the room for its own bytes before it writes
  // them (see ByteWriter::room_at): a text and a space, or at most two
  // characters.
  char* p = out.room_for(1);
  const char* limit = out.limit();
  *p++ = ' ';  // never `#!` at the start, which reads as a shebang line
  for (std::size_t i = begin; i < end; ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal: {  // a literal as written, though none is textable
        const std::size_t length = t.text.size();
        if (static_cast<std::size_t>(limit - p) <= length) {
          p = out.room_at(p, length + 1);
          limit = out.limit();
        }
        std::memcpy(p, t.text.data(), length);
        p += length;
        *p++ = ' ';
        break;
      }
      case TokenKind::Punct:
        if (limit - p < 2) {
          p = out.room_at(p, 2);
          limit = out.limit();
        }
        *p++ = t.punct;
        if (t.spacing == Spacing::Alone) *p++ = ' ';
        break;
      case TokenKind::Open:
      case TokenKind::Close:
        if (limit - p < 2) {
          p = out.room_at(p, 2);
          limit = out.limit();
        }
        *p++ = t.kind == TokenKind::Open ? open_char(t.delimiter) : close_char(t.delimiter);
        *p++ = ' ';
        break;
    }
  }
  out.wrote_to(p);
}

bool is_call_site_text(StringView text) {
  // The brackets open at each point, the innermost last: at most one per
  // character, so the room is made once.
  String open_list;
  open_list.resize(text.size());
  char* const open = &open_list[0];
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') continue;
    if (is_ascii_ident_continue(c)) {
      // A word starts with a letter or `_`: write_text writes no numbers
      // (literals stay records).
      if (!is_ascii_ident_start(c) && (i == 0 || !is_ascii_ident_continue(text[i - 1]))) {
        return false;
      }
    } else if (c == '(' || c == '[' || c == '{') {
      open[depth++] = c;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0 || open[depth - 1] != open_char(delimiter_of(c))) return false;
      --depth;
    } else if (!char_is(c, kPunctChar)) {
      return false;
    } else if (i > 0 && is_ascii_ident_continue(text[i - 1])) {
      return false;  // write_text ends each word with a space
    } else if (c == '\'' && (i + 1 == text.size() || !is_ascii_ident_start(text[i + 1]))) {
      return false;  // a quote only starts a lifetime
    } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
      return false;  // a comment
    }
  }
  return depth == 0;
}

}  // namespace tellwise
