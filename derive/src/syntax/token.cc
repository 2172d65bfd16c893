#include "syntax/token.h"

#include "syntax/char_class.h"

namespace tellwise {

bool Token::is_ident(StringView name) const { return kind == TokenKind::Ident && text == name; }

TokenStream::~TokenStream() = default;

// Each builder makes its record in place: moving a Token moves its string,
// a call into the C++ runtime per token.
void TokenStream::ident(StringView text, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Ident;
  t.span = span;
  t.text.assign(text.data(), text.size());
}

void TokenStream::punct(char c, Spacing spacing, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Punct;
  t.punct = c;
  t.spacing = spacing;
  t.span = span;
}

void TokenStream::literal(StringView written, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text.assign(written.data(), written.size());
}

void TokenStream::open(Delimiter delimiter, SpanId span) {
  open_stack_.push_back(static_cast<std::uint32_t>(tokens_.size()));
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Open;
  t.delimiter = delimiter;
  t.span = span;
}

void TokenStream::close() {
  TELLWISE_ASSERT(!open_stack_.empty());
  const std::uint32_t open_index = open_stack_.back();
  open_stack_.pop_back();
  tokens_[open_index].partner = TokenIndex(tokens_.size());
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Close;
  t.delimiter = tokens_[open_index].delimiter;
  t.span = tokens_[open_index].span;
  t.resolved = tokens_[open_index].resolved;
  t.partner = TokenIndex(open_index);
}

void TokenStream::resolve_at(std::size_t begin, SpanId resolution) {
  for (std::size_t i = begin; i < tokens_.size(); ++i) {
    if (tokens_[i].span != resolution) tokens_[i].resolved = resolution;
  }
}

void TokenStream::numbered_ident(std::size_t n, SpanId span) {
  Token& t = tokens_.emplace_back();
  t.kind = TokenKind::Ident;
  t.span = span;
  t.text.push_back('_');
  t.text.append_decimal(n);
}

namespace {

constexpr std::uint8_t byte(char c) { return static_cast<std::uint8_t>(c); }

// The language's operators of several characters, by table, so that a
// template's punctuation finds its operator without a chain of tests. Each
// character that ends an operator has a bit; `joins[c]` holds the bits of
// the characters that follow `c` in an operator of two (`::`, `+=`), and
// `joins_double[c]` those that follow `cc` in one of three (each of which
// starts with a doubled character: `<<=`, `>>=`, `...`, `..=`).
struct OperatorTable {
  std::uint8_t bit[256] = {};
  std::uint8_t joins[256] = {};
  std::uint8_t joins_double[256] = {};

  constexpr OperatorTable() {
    const char* const ends = ":>=<-.&|";
    for (int k = 0; ends[k] != '\0'; ++k) bit[byte(ends[k])] = static_cast<std::uint8_t>(1 << k);
    const char* const operators[] = {
        "::", "->", "=>", "<-", "==", "!=", "<=", ">=", "&&", "||", "<<", ">>", "..",
        "+=", "-=", "*=", "/=", "%=", "^=", "&=", "|=", "<<=", ">>=", "...", "..="};
    for (const char* op : operators) {
      if (op[2] == '\0') {
        joins[byte(op[0])] |= bit[byte(op[1])];
      } else {
        joins_double[byte(op[0])] |= bit[byte(op[2])];
      }
    }
  }

  // Whether `a` and `b` make an operator of two characters, and whether
  // `aa` and `c` make one of three.
  TELLWISE_ALWAYS_INLINE bool pair(char a, char b) const { return (joins[byte(a)] & bit[byte(b)]) != 0; }
  bool doubled_pair(char a, char c) const { return (joins_double[byte(a)] & bit[byte(c)]) != 0; }
};

constexpr OperatorTable kOperators;

}  // namespace

std::size_t operator_length(const char* p, std::size_t n) {
  if (n < 2 || !kOperators.pair(p[0], p[1])) return 1;
  if (n > 2 && p[0] == p[1] && kOperators.doubled_pair(p[0], p[2])) return 3;
  return 2;
}

namespace {

// The end of the quoted literal that starts at `i` with `quote_char`:
// just past its closing quote, or the end of the text when there is none.
// A backslash escapes the next character.
std::size_t literal_end(const char* p, std::size_t n, std::size_t i, char quote_char) {
  std::size_t j = i + 1;
  while (j < n && p[j] != quote_char) j += p[j] == '\\' ? 2 : 1;
  TELLWISE_ASSERT(j < n);  // an unterminated literal
  return j < n ? j + 1 : n;
}

}  // namespace

void TokenStream::quote(StringView text, SpanId span) {
  // Every expansion reads its templates here: the loop indexes the
  // characters through a plain pointer.
  const char* const p = text.data();
  const std::size_t n = text.size();
  // Room for about one token per four characters of the template.
  const std::size_t needed = tokens_.size() + n / 4;
  tokens_.reserve(needed);
  std::size_t i = 0;
  while (i < n) {
    const char c = p[i];
    switch (c) {
      case ' ':
      case '\n':
      case '\t':
        ++i;
        continue;
      case '(':
      case '[':
      case '{':
        open(delimiter_of(c), span);
        ++i;
        continue;
      case ')':
      case ']':
      case '}':
        close();
        ++i;
        continue;
      case '\'':
        if (i + 1 < n && char_is(p[i + 1], kWordStart) &&
            (i + 2 >= n || p[i + 2] != '\'')) {
          punct(c, Spacing::Joint, span);  // a lifetime: its name follows
          ++i;
          continue;
        }
        [[fallthrough]];  // a character literal
      case '"': {
        const std::size_t j = literal_end(p, n, i, c);
        literal(StringView(p + i, j - i), span);
        i = j;
        continue;
      }
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9': {
        // A number with its suffix, and a fraction when a digit follows the
        // point (`0..n` is a number and a range).
        std::size_t j = i + 1;
        while (j < n && char_is(p[j], kWordContinue)) ++j;
        if (j + 1 < n && p[j] == '.' && p[j + 1] >= '0' && p[j + 1] <= '9') {
          j += 2;
          while (j < n && char_is(p[j], kWordContinue)) ++j;
        }
        literal(StringView(p + i, j - i), span);
        i = j;
        continue;
      }
      default:
        break;
    }
    if (char_is(c, kWordStart)) {
      std::size_t j = i + 1;
      while (j < n && char_is(p[j], kWordContinue)) ++j;
      // `b"..."`, `r#name` and the like are one token to the language.
      TELLWISE_ASSERT(j == n || (p[j] != '"' && p[j] != '\'' && p[j] != '#'));
      Token& t = tokens_.emplace_back();
      t.kind = TokenKind::Ident;
      t.span = span;
      t.text.assign(p + i, j - i);
      i = j;
      continue;
    }
    TELLWISE_ASSERT(char_is(c, kPunctChar));
    TELLWISE_ASSERT(c != '/' || i + 1 == n || (p[i + 1] != '/' && p[i + 1] != '*'));  // a comment
    // Most punctuation stands alone: the operator's length is looked up
    // only when the next character can join it.
    std::size_t length = 1;
    if (i + 1 < n && kOperators.pair(c, p[i + 1])) length = operator_length(p + i, n - i);
    for (std::size_t k = 1; k < length; ++k) punct(p[i + k - 1], Spacing::Joint, span);
    punct(p[i + length - 1], Spacing::Alone, span);
    i += length;
  }
}

void TokenStream::append(const TokenStream& other) {
  TELLWISE_ASSERT(other.open_stack_.empty());
  append_range(other, 0, other.size());
}

void TokenStream::append(TokenStream&& other) {
  TELLWISE_ASSERT(other.open_stack_.empty());
  // Each group's partners renumbered in place, and then the records moved
  // over whole.
  const auto offset = static_cast<std::uint32_t>(tokens_.size());
  for (Token& t : other.tokens_) {
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) {
      t.partner = TokenIndex(t.partner + offset);
    }
  }
  tokens_.append_moved(other.tokens_);
}

void TokenStream::append_tree(const TokenStream& src, std::size_t i) {
  append_range(src, i, src.next(i));
}

void TokenStream::append_range(const TokenStream& src, std::size_t begin,
                               std::size_t end) {
  if (end > src.size()) end = src.size();
  if (begin >= end) return;
  const std::size_t needed = tokens_.size() + (end - begin);
  tokens_.reserve(needed);
  // The groups opened before this call, which it leaves open.
  const std::size_t outer = open_stack_.size();
  for (std::size_t i = begin; i < end; ++i) {
    const Token& t = src.tokens_[i];
    if (t.kind == TokenKind::Close) {
      // Only the Close of the innermost Open kept here: a kept Open holds
      // its index in the source until its close() sets its partner.
      if (open_stack_.size() == outer || tokens_[open_stack_.back()].partner != t.partner) {
        continue;  // cut group
      }
      close();
      continue;
    }
    if (t.kind == TokenKind::Open) {
      if (t.partner == kNone || t.partner >= end) continue;  // cut group
      open_stack_.push_back(static_cast<std::uint32_t>(tokens_.size()));
    }
    // The room is reserved above, so the new record moves no other, and
    // `t` stays valid even when `src` is this stream.
    Token& copy = tokens_.emplace_back();
    copy = t;
    if (copy.kind == TokenKind::Open) copy.partner = TokenIndex(i);
  }
}

}  // namespace tellwise
