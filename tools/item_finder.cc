#include "item_finder.h"

#include <string_view>

namespace tellwise {

namespace {

struct Attribute {
  std::uint32_t begin;  // the `#`
  std::uint32_t end;    // past the bracket group
};

// The parenthesised list of `#[derive(...)]`, or kNone.
std::uint32_t derive_list(const TokenStream& ts, const Attribute& a) {
  const std::uint32_t open = a.begin + 1;  // the bracket group
  const std::uint32_t inner = open + 1;
  if (inner + 1 >= ts.size() || !ts[inner].is_ident("derive") ||
      !ts[inner + 1].is_open(Delimiter::Parenthesis)) {
    return kNone;
  }
  // Nothing may follow the list inside the brackets.
  if (ts[inner + 1].partner + 1 != ts[open].partner) return kNone;
  return inner + 1;
}

// The span of `Display` when the derive list names one of `Display`,
// `tellwise::Display` or `::tellwise::Display`, else kNone.
std::optional<SpanId> display_in_list(const TokenStream& ts, std::uint32_t list) {
  const std::uint32_t close = ts[list].partner;
  std::string path;
  SpanId last = kCallSite;
  for (std::uint32_t i = list + 1; i <= close; i = static_cast<std::uint32_t>(ts.next(i))) {
    const Token& t = ts[i];
    if (i == close || t.is_punct(',')) {
      if (path == "Display" || path == "tellwise::Display" ||
          path == "::tellwise::Display") {
        return last;
      }
      path.clear();
      continue;
    }
    if (t.kind == TokenKind::Ident) {
      path.append(t.text.data(), t.text.size());
      last = t.span;
    } else if (t.is_punct(':')) {
      path.push_back(':');
    } else {
      path += '\x01';  // anything else spoils the path
    }
  }
  return std::nullopt;
}

bool is_arrow_head(const TokenStream& ts, std::uint32_t i) {
  return i > 0 && ts[i - 1].is_punct('-') && ts[i - 1].spacing == Spacing::Joint;
}

class Finder {
 public:
  Finder(const TokenStream& ts, bool all, std::vector<FoundItem>& items)
      : ts_(ts), all_(all), items_(items), chained_(ts.size(), false) {}

  std::optional<FindError> run() {
    for (std::uint32_t i = 0; i < ts_.size(); ++i) {
      const Token& t = ts_[i];
      const bool candidate = (t.is_punct('#') && !chained_[i]) || t.is_ident("pub") ||
                             t.is_ident("struct") || t.is_ident("enum") ||
                             t.is_ident("union");
      if (!candidate) continue;
      std::uint32_t resume = i;
      if (std::optional<FindError> e = try_item(i, resume)) return e;
      i = resume;
    }
    return std::nullopt;
  }

 private:
  bool is(std::uint32_t i, char c) const { return i < ts_.size() && ts_[i].is_punct(c); }
  bool is_ident(std::uint32_t i, std::string_view s) const {
    return i < ts_.size() && ts_[i].is_ident(view_of(s));
  }

  // Tries an item starting at `i`. On a match, `resume` becomes its name so
  // that the scan goes on inside the item (items may nest in bodies).
  std::optional<FindError> try_item(std::uint32_t i, std::uint32_t& resume) {
    std::vector<Attribute> attributes;
    std::uint32_t j = i;
    while (is(j, '#') && j + 1 < ts_.size() && ts_[j + 1].is_open(Delimiter::Bracket)) {
      chained_[j] = true;
      const std::uint32_t end = ts_[j + 1].partner + 1;
      attributes.push_back(Attribute{j, end});
      j = end;
    }
    const std::uint32_t start = j;
    if (is_ident(j, "pub")) {
      ++j;
      if (j < ts_.size() && ts_[j].is_open(Delimiter::Parenthesis)) j = ts_[j].partner + 1;
    }
    if (!(is_ident(j, "struct") || is_ident(j, "enum") || is_ident(j, "union"))) {
      return std::nullopt;
    }
    const std::uint32_t keyword = j;
    const std::uint32_t name = j + 1;
    if (name >= ts_.size() || ts_[name].kind != TokenKind::Ident) return std::nullopt;
    const bool is_union = ts_[keyword].is_ident("union");
    // `union` is a keyword only before a name and generics or a body.
    if (is_union && !(is(name + 1, '<') || is_ident(name + 1, "where") ||
                      (name + 1 < ts_.size() && ts_[name + 1].is_open(Delimiter::Brace)))) {
      return std::nullopt;
    }
    std::optional<SpanId> display;
    for (const Attribute& a : attributes) {
      const std::uint32_t list = derive_list(ts_, a);
      if (list == kNone || display) continue;
      display = display_in_list(ts_, list);
    }
    if (!display && !all_) return std::nullopt;

    const std::uint32_t end = item_end(name + 1, ts_[keyword].is_ident("struct"));
    if (end == kNone) {
      return FindError{"cannot find the end of `" + ts_[keyword].text.to<std::string>() + " " +
                           ts_[name].text.to<std::string>() + "`",
                       ts_[keyword].span};
    }
    FoundItem item;
    item.name = ts_[name].text.to<std::string>();
    item.keyword = ts_[keyword].text.to<std::string>();
    item.start = ts_[start].span;
    item.call_site = display ? *display : ts_[name].span;
    std::uint32_t from = i;
    for (const Attribute& a : attributes) {
      if (derive_list(ts_, a) == kNone) continue;
      item.input.append_range(ts_, from, a.begin);
      from = a.end;
    }
    item.input.append_range(ts_, from, end);
    items_.push_back(std::move(item));
    resume = name;
    return std::nullopt;
  }

  // Past the generics and the body (or the `;`) that follow the name; kNone
  // when the enclosing group ends first. Angle brackets are counted so that a brace
  // inside generic arguments of a where clause is not taken for the body.
  std::uint32_t item_end(std::uint32_t j, bool is_struct) const {
    std::size_t angle = 0;
    for (std::uint32_t k = j; k < ts_.size() && ts_[k].kind != TokenKind::Close;
         k = static_cast<std::uint32_t>(ts_.next(k))) {
      const Token& t = ts_[k];
      if (t.is_punct('<')) {
        ++angle;
      } else if (t.is_punct('>') && !is_arrow_head(ts_, k)) {
        if (angle > 0) --angle;
      } else if (angle == 0 && t.is_open(Delimiter::Brace)) {
        return t.partner + 1;
      } else if (angle == 0 && t.is_punct(';')) {
        return is_struct ? k + 1 : kNone;
      }
    }
    return kNone;
  }

  const TokenStream& ts_;
  bool all_;
  std::vector<FoundItem>& items_;
  std::vector<bool> chained_;  // `#` records already read as part of a chain
};

}  // namespace

std::optional<FindError> find_items(const TokenStream& tokens, bool all,
                                    std::vector<FoundItem>& items) {
  return Finder(tokens, all, items).run();
}

}  // namespace tellwise
