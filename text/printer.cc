#include "text/printer.h"

#include <cstdint>
#include <vector>

namespace tellwise {

namespace {

// Keywords that are not path segments: a `::` or `(` after one is spaced
// (`impl ::core`, `if (a)`), unlike after a name (`core::fmt`, `fmt(`).
bool is_spaced_keyword(const std::string& s) {
  static constexpr const char* kKeywords[] = {
      "as",   "async", "await", "break", "const",  "continue", "dyn",    "else",
      "enum", "extern", "false", "fn",   "for",    "if",       "impl",   "in",
      "let",  "loop",  "match", "mod",   "move",   "mut",      "ref",    "return",
      "static", "struct", "trait", "true", "type", "unsafe",   "use",    "where",
      "while", "yield"};
  for (const char* k : kKeywords) {
    if (s == k) return true;
  }
  return false;
}

bool is_word(const Token& t) {
  return t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
}

constexpr std::size_t kMaxIndent = 32;

struct Context {
  bool multiline;  // a block: statements, items or arms on lines of their own
  bool arms;       // match arms: a line after each top-level `,`
};

class Printer {
 public:
  explicit Printer(const TokenStream& tokens) : ts_(tokens) {}

  std::string run() {
    collect();
    analyse();
    std::vector<Context> stack{Context{true, false}};
    std::size_t depth = 0;  // multiline brace groups open
    bool newline = false;
    bool newline_unless_tail = false;
    for (std::size_t k = 0; k < order_.size(); ++k) {
      const std::uint32_t i = order_[k];
      const Token& t = ts_[i];
      const bool closes_block = t.kind == TokenKind::Close && t.partner < ts_.size() &&
                                block_[t.partner] && depth > 0;
      if (t.kind == TokenKind::Close) {
        if (stack.size() > 1) stack.pop_back();
        if (closes_block) --depth;
      }
      if (k > 0) {
        // An attribute's `#` starts the next item rather than ending this one.
        const bool tail = (t.kind == TokenKind::Punct && !t.is_punct('#')) ||
                          t.kind == TokenKind::Close || t.is_ident("else");
        if (closes_block || newline || (newline_unless_tail && !tail)) {
          out_.push_back('\n');
          // Capped, or deeply nested blocks would print in quadratic size.
          out_.append(4 * (depth < kMaxIndent ? depth : kMaxIndent), ' ');
        } else if (need_space(k)) {
          out_.push_back(' ');
        }
      }
      newline = false;
      newline_unless_tail = false;
      write(t);
      const Context& here = stack.back();
      switch (t.kind) {
        case TokenKind::Open:
          stack.push_back(Context{block_[i], arms_[i]});
          if (block_[i]) {
            ++depth;
            newline = true;
          }
          break;
        case TokenKind::Close:
          if (here.multiline) {
            if (t.delimiter == Delimiter::Brace) newline_unless_tail = true;
            if (t.partner < ts_.size() && attribute_[t.partner]) newline = true;
          }
          break;
        case TokenKind::Punct:
          // A joint one must stay glued to the next punctuation.
          if (t.spacing == Spacing::Alone) {
            if (here.multiline && t.punct == ';') newline = true;
            if (here.arms && t.punct == ',') newline = true;
          }
          break;
        default:
          break;
      }
    }
    if (!out_.empty()) out_.push_back('\n');
    return std::move(out_);
  }

 private:
  // The visible records in order: invisible groups print as their contents.
  void collect() {
    order_.reserve(ts_.size());
    for (std::uint32_t i = 0; i < ts_.size(); ++i) {
      if (!ts_[i].is_invisible_delimiter()) order_.push_back(i);
    }
  }

  // Marks brace groups that hold statements, items or arms, and bracket
  // groups that are attributes, in one pass with a stack of open groups.
  void analyse() {
    block_.assign(ts_.size(), false);
    arms_.assign(ts_.size(), false);
    attribute_.assign(ts_.size(), false);
    std::vector<std::uint32_t> open;  // visible Open records
    for (std::size_t k = 0; k < order_.size(); ++k) {
      const std::uint32_t i = order_[k];
      const Token& t = ts_[i];
      const bool in_brace = !open.empty() && ts_[open.back()].delimiter == Delimiter::Brace;
      if (t.kind == TokenKind::Close) {
        if (!open.empty()) open.pop_back();
        continue;
      }
      if (in_brace) {
        const std::uint32_t parent = open.back();
        if (t.is_punct(';') || t.is_open(Delimiter::Brace)) block_[parent] = true;
        if (t.is_punct('=') && t.spacing == Spacing::Joint && k + 1 < order_.size() &&
            ts_[order_[k + 1]].is_punct('>')) {
          block_[parent] = true;
          arms_[parent] = true;
        }
      }
      if (t.kind == TokenKind::Open) {
        if (t.delimiter == Delimiter::Bracket && k > 0) {
          const Token& p = ts_[order_[k - 1]];
          attribute_[i] = p.is_punct('#') ||
                          (p.is_punct('!') && k > 1 && ts_[order_[k - 2]].is_punct('#'));
        }
        open.push_back(i);
      }
    }
  }

  const Token* at(std::size_t k) const {
    return k < order_.size() ? &ts_[order_[k]] : nullptr;
  }

  // A `'` that starts a lifetime: joint and followed by a name.
  bool lifetime_quote(std::size_t k) const {
    const Token* t = at(k);
    const Token* n = at(k + 1);
    return t && t->is_punct('\'') && t->spacing == Spacing::Joint && n &&
           n->kind == TokenKind::Ident;
  }

  // Whether the punct at `k` is a prefix operator (`&self`, `*x`, `-1`):
  // nothing that ends an operand comes before it.
  bool prefix_operator(std::size_t k) const {
    if (k == 0) return true;
    const Token& b = *at(k - 1);
    if (b.kind == TokenKind::Punct || b.kind == TokenKind::Open) return true;
    return b.kind == TokenKind::Ident && is_spaced_keyword(b.text.to<std::string>());
  }

  // The second `:` of a `::`.
  bool ends_path_separator(std::size_t k) const {
    return k > 0 && at(k)->is_punct(':') && at(k)->spacing == Spacing::Alone &&
           at(k - 1)->is_punct(':') && at(k - 1)->spacing == Spacing::Joint;
  }

  bool need_space(std::size_t k) const {
    const Token& p = *at(k - 1);
    const Token& t = *at(k);
    const bool t_punct = t.kind == TokenKind::Punct && !lifetime_quote(k);

    // What the lexer needs to read the same tokens back.
    if (p.kind == TokenKind::Punct) {
      if (lifetime_quote(k - 1)) return false;
      if (p.spacing == Spacing::Joint && t.kind == TokenKind::Punct) {
        // `//` and `/*` would start a comment.
        return p.punct == '/' && (t.punct == '/' || t.punct == '*');
      }
      // `?::` (a `?Sized` bound by its path) lexes back the same.
      if (p.is_punct('?') && t.is_punct(':')) return false;
      if (p.spacing == Spacing::Alone && t_punct) return true;
      if (p.punct == '\'') return true;
    }
    if (is_word(p) && is_word(t)) return true;
    if (is_word(p) && (t.is_punct('#') || t.is_punct('\''))) return true;
    // `1.` would read as a float.
    if (p.kind == TokenKind::Literal && t.is_punct('.') && !p.text.empty() &&
        p.text[0] >= '0' && p.text[0] <= '9') {
      return true;
    }

    // Layout for people.
    if (t.kind == TokenKind::Close) {
      return t.delimiter == Delimiter::Brace && p.kind != TokenKind::Open;
    }
    if (p.kind == TokenKind::Open) {
      return p.delimiter == Delimiter::Brace;
    }
    const bool t_paren = t.is_open(Delimiter::Parenthesis) || t.is_open(Delimiter::Bracket);
    if (p.kind == TokenKind::Ident) {
      const bool keyword = is_spaced_keyword(p.text.to<std::string>());
      if (t.is_punct(':') && t.spacing == Spacing::Joint) return keyword;
      if (t_paren) return keyword && p.text != "pub";
      if (t.is_punct('!') || t.is_punct('<')) return keyword && p.text != "impl" && p.text != "for";
    }
    if (t.is_punct(',') || t.is_punct(';') || t.is_punct('.') || t.is_punct('?') ||
        t.is_punct(':')) {
      return false;
    }
    if (t.is_punct('>') && (is_word(p) || p.kind == TokenKind::Close)) return false;
    if (p.kind == TokenKind::Close) {
      return !(t_paren && p.delimiter != Delimiter::Brace);
    }
    if (p.kind == TokenKind::Punct) {
      switch (p.punct) {
        case '.':
        case '$':
          return false;
        case ':':
          return !ends_path_separator(k - 1);
        case '#':
          return !t.is_open(Delimiter::Bracket);
        case '!':
          return t.is_open(Delimiter::Brace);
        case '<':
          return false;
        case '?':  // `?Sized`
          return !is_word(t);
        case '&':
        case '*':
        case '-':
          return !(prefix_operator(k - 1) && !t.is_open(Delimiter::Brace));
        default:
          return true;
      }
    }
    return true;
  }

  void write(const Token& t) {
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        out_.append(t.text.data(), t.text.size());
        break;
      case TokenKind::Punct:
        out_.push_back(t.punct);
        break;
      case TokenKind::Open:
        out_.push_back(open_char(t.delimiter));
        break;
      case TokenKind::Close:
        out_.push_back(close_char(t.delimiter));
        break;
    }
  }

  const TokenStream& ts_;
  std::vector<std::uint32_t> order_;
  std::vector<bool> block_;
  std::vector<bool> arms_;
  std::vector<bool> attribute_;
  std::string out_;
};

}  // namespace

std::string print(const TokenStream& tokens) { return Printer(tokens).run(); }

}  // namespace tellwise
