#include "attr/arguments.h"

#include <cstddef>
#include <cstdint>
#include "syntax/strings.h"
#include <utility>
#include "syntax/vector.h"

#include "syntax/concat.h"

namespace tellwise {

namespace {

StringView unraw(StringView ident) {
  return ident.size() > 2 && ident[0] == 'r' && ident[1] == '#' ? ident.substr(2) : ident;
}

std::size_t field_count(const Fields& fields) {
  if (fields.kind == FieldsKind::Named) return fields.names.size();
  if (fields.kind == FieldsKind::Tuple) return fields.type_starts.size();
  return 0;
}

// The token that stands for a field: its name, or where it has none the
// first token of its type.
const Token& field_token(const TokenStream& tokens, const Fields& fields, std::size_t i) {
  return tokens[fields.kind == FieldsKind::Named ? fields.names[i] : fields.type_starts[i]];
}

// The field that `name` binds in the pattern of the site, or npos: a named
// field under its own name (without `r#`), a tuple field as `_0`, `_1`, ...
std::size_t bound_field(const TokenStream& tokens, const Fields& fields, StringView name) {
  std::size_t found = StringView::npos;
  if (fields.kind == FieldsKind::Named) {
    for (std::size_t i = 0; i < fields.names.size(); ++i) {
      if (unraw(tokens[fields.names[i]].text) == name) found = i;
    }
  } else if (fields.kind == FieldsKind::Tuple && name.size() >= 2 && name.size() <= 10 &&
             name[0] == '_' && (name.size() == 2 || name[1] != '0')) {
    // `_` and a position in decimal, without leading zeros.
    std::size_t position = 0;
    for (char digit : name.substr(1)) {
      if (digit < '0' || digit > '9') return found;
      position = position * 10 + static_cast<std::size_t>(digit - '0');
    }
    if (position < fields.type_starts.size()) found = position;
  }
  return found;
}

// Words that a format string cannot name even when a field is declared with
// them as a raw identifier (`r#type`): the argument would be the keyword.
bool is_keyword(StringView name) {
  static constexpr StringView kKeywords[] = {
      "as",       "break",  "const",  "continue", "crate",    "else",   "enum",
      "extern",   "false",  "fn",     "for",      "if",       "impl",   "in",
      "let",      "loop",   "match",  "mod",      "move",     "mut",    "pub",
      "ref",      "return", "self",   "Self",     "static",   "struct", "super",
      "trait",    "true",   "type",   "unsafe",   "use",      "where",  "while",
      "abstract", "become", "box",    "do",       "final",    "macro",  "override",
      "priv",     "typeof", "unsized", "virtual", "yield",    "async",  "await",
      "dyn",      "try"};
  for (StringView keyword : kKeywords) {
    if (name == keyword) return true;
  }
  return false;
}

// Edits between two names, a swap of neighbours counting as one: `nmae` is
// one edit from `name`.
std::size_t edit_distance(StringView a, StringView b) {
  Vector<std::uint32_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<std::uint32_t>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<std::uint32_t>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::uint32_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      std::uint32_t best = substitute;
      if (previous[j] + 1 < best) best = previous[j] + 1;
      if (current[j - 1] + 1 < best) best = current[j - 1] + 1;
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] &&
          before[j - 2] + 1 < best) {
        best = before[j - 2] + 1;
      }
      current[j] = best;
    }
    before.swap(previous);
    previous.swap(current);
  }
  return previous[b.size()];
}

// What a text may name at the site, as it would write it, joined as
// "`{a}`", "`{a}` or `{b}`", "`{a}`, `{b}` or `{c}`".
void append_nameable(const TokenStream& tokens, const Fields& fields, StringView last_word,
                     String& out) {
  const std::size_t count = field_count(fields);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 == count && i > 0) {
      out.append(" ").append(last_word).append(" ");
    } else if (i > 0) {
      out.append(", ");
    }
    out.append("`{");
    if (fields.kind == FieldsKind::Tuple) {
      out.append_decimal(i);
    } else {
      out.append(unraw(tokens[fields.names[i]].text));
    }
    out.append("}`");
  }
}

// "`Item::Variant`"
void append_variant_name(const BindingSite& site, TokenIndex variant_name, String& out) {
  const TokenStream& tokens = *site.item.tokens;
  out.append("`").append(unraw(tokens[site.item.name].text)).append("::");
  out.append(unraw(tokens[variant_name].text)).append("`");
}

void append_site_name(const BindingSite& site, String& out) {
  if (site.variant == nullptr) {
    out.append("struct `").append(unraw((*site.item.tokens)[site.item.name].text)).append("`");
  } else {
    out.append("variant ");
    append_variant_name(site, site.variant->name, out);
  }
}

// The names of the other variants of the enum that have a named field
// `name`.
Vector<TokenIndex> variants_with(const BindingSite& site, StringView name) {
  Vector<TokenIndex> found;
  if (site.variant == nullptr) return found;
  for (const Variant& variant : site.item.variants) {
    if (&variant != site.variant && variant.fields.kind == FieldsKind::Named &&
        bound_field(*site.item.tokens, variant.fields, name) != StringView::npos) {
      found.push_back(variant.name);
    }
  }
  return found;
}

// Why `reference` names nothing at the site, and what to write instead.
String no_field_message(const Reference& reference, const BindingSite& site,
                        const Fields& fields) {
  const TokenStream& tokens = *site.item.tokens;
  const std::size_t count = field_count(fields);
  String out = concat({"`{", reference.name, "}` names no field of "});
  append_site_name(site, out);
  if (count == 0) {
    out.append(", which has no fields");
    return out;
  }

  if (reference.kind == Reference::Kind::Position) {
    if (fields.kind == FieldsKind::Named) {
      out.append(": its fields have names, so write ");
      append_nameable(tokens, fields, "or", out);
      return out;
    }
    std::size_t value = 0;
    bool small = reference.name.size() <= 9;
    for (char digit : reference.name) value = value * 10 + static_cast<std::size_t>(digit - '0');
    if (small && value < count) {
      out.append("; write `{");
      out.append_decimal(value);
      out.append("}`, without the leading zeros");
      return out;
    }
    out.append(", which has ");
    out.append_decimal(count);
    out.append(count == 1 ? " field, " : " fields, ");
    append_nameable(tokens, fields, "and", out);
    return out;
  }
  if (fields.kind == FieldsKind::Tuple) {
    out.append(": its fields have no names, so write their positions, ");
    append_nameable(tokens, fields, "or", out);
    return out;
  }
  const Vector<TokenIndex> elsewhere = variants_with(site, reference.name);
  if (!elsewhere.empty()) {
    out.append(", whose fields are ");
    append_nameable(tokens, fields, "and", out);
    out.append("; `").append(reference.name).append("` is a field of ");
    for (std::size_t i = 0; i < elsewhere.size(); ++i) {
      if (i > 0) out.append(i + 1 == elsewhere.size() ? " and " : ", ");
      append_variant_name(site, elsewhere[i], out);
    }
    return out;
  }
  const std::size_t allowed = (reference.name.size() < 3 ? 3 : reference.name.size()) / 3;
  StringView nearest;
  std::size_t nearest_distance = allowed + 1;
  for (TokenIndex field : fields.names) {
    const StringView name = unraw(tokens[field].text);
    const std::size_t distance = edit_distance(reference.name, name);
    if (distance < nearest_distance) {
      nearest = name;
      nearest_distance = distance;
    }
  }
  if (!nearest.empty()) {
    out.append("; did you mean `{").append(nearest).append("}`?");
  } else {
    out.append("; its fields are ");
    append_nameable(tokens, fields, "and", out);
  }
  return out;
}

String keyword_field_message(const Reference& reference, const BindingSite& site) {
  String out = concat({"`{", reference.name, "}` cannot name the field `r#", reference.name,
                       "` of "});
  append_site_name(site, out);
  out.append(": `").append(reference.name).append(
      "` is a keyword, which a format string cannot name; rename the field, or "
      "write the Display implementation by hand");
  return out;
}

// Appends the tokens of one argument, each located at `line` and resolved
// at `resolution`.
void append_argument(const Reference& reference, StringView name, SpanId line,
                     SpanId resolution, TokenStream& out) {
  const std::size_t begin = out.size();
  out.punct(',', Spacing::Alone, line);
  out.ident(name, line);
  if (!reference.has_format_spec) {
    out.punct('.', Spacing::Alone, line);
    out.ident("__tellwise_display", line);
    out.open(Delimiter::Parenthesis, line);
    out.close();
  }
  if (resolution == line) return;
  for (std::size_t i = begin; i < out.size(); ++i) out.set_resolved(i, resolution);
}

}  // namespace

Result<void> make_arguments(Display& record, const BindingSite& site) {
  const TokenStream& tokens = *site.item.tokens;
  const Fields& fields = site.variant != nullptr ? site.variant->fields : site.item.fields;

  Error mistakes;
  TokenStream arguments;
  String position_name;
  for (const TextReference& text_reference : record.references) {
    const Reference& reference = text_reference.reference;
    const SpanId line = text_reference.line;
    // A position is bound as `_0`, `_1`, ...
    StringView name = reference.name;
    if (reference.kind == Reference::Kind::Position) {
      position_name.clear();
      position_name.append("_").append(reference.name);
      name = position_name;
    }
    // `self` is the value itself, bound by `fmt` at the call site; the
    // reader has refused it where it would print through Display.
    if (reference.kind == Reference::Kind::Name && name == "self") {
      append_argument(reference, name, line, kCallSite, arguments);
      continue;
    }
    const std::size_t bound = bound_field(tokens, fields, name);
    if (bound != StringView::npos) {
      const Token& field = field_token(tokens, fields, bound);
      const bool raw = fields.kind == FieldsKind::Named && field.text != name;
      if (!raw || !is_keyword(name)) {
        append_argument(reference, name, line, field.span, arguments);
        continue;
      }
    }
    mistakes.messages.push_back(ErrorMessage{
        bound == StringView::npos ? no_field_message(reference, site, fields)
                                  : keyword_field_message(reference, site),
        line, line});
  }
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }
  record.arguments = std::move(arguments);
  return {};
}

}  // namespace tellwise
