#include "attr/arguments.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "syntax/strings.h"
#include "syntax/vector.h"

namespace tellwise {

namespace {

StringView unraw(StringView ident) {
  return ident.size() > 2 && ident[0] == 'r' && ident[1] == '#' ? ident.substr(2) : ident;
}

inline std::size_t field_count(const Fields& fields) {
  if (fields.kind == FieldsKind::Named) return fields.names.size();
  if (fields.kind == FieldsKind::Tuple) return fields.types.size();
  return 0;
}

// The token that stands for a field: its name, or where it has none the
// first token of its type.
inline const Token& field_token(const TokenStream& tokens, const Fields& fields, std::size_t i) {
  return tokens[fields.kind == FieldsKind::Named ? fields.names[i] : fields.types[i].begin];
}

// Whether the field's type is one of the item's type parameters alone (`T`).
// Such a field prints only through its parameter's bounds, so it is passed
// as it is: without `Display` among them, the compiler's error is then its
// own "`T` doesn't implement `Display`", with the advice to add that bound,
// where the helper method would have it suggest a bound by a helper trait.
bool is_type_parameter(const TokenStream& tokens, const Generics& generics, Range type) {
  if (type.end != type.begin + 1 || tokens[type.begin].kind != TokenKind::Ident) return false;
  for (const GenericParam& param : generics.params) {
    if (param.kind == GenericParamKind::Type &&
        tokens[param.name.begin].text == tokens[type.begin].text) {
      return true;
    }
  }
  return false;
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
    if (position < fields.types.size()) found = position;
  }
  return found;
}

// Words that a format string cannot name even when a field is declared with
// them as a raw identifier (`r#type`): the argument would be the keyword.
bool is_keyword(StringView name) {
  static constexpr StringView kKeywords[] = {
      "as",      "break", "const", "continue", "crate",  "else",     "enum",  "extern", "false",
      "fn",      "for",   "if",    "impl",     "in",     "let",      "loop",  "match",  "mod",
      "move",    "mut",   "pub",   "ref",      "return", "self",     "Self",  "static", "struct",
      "super",   "trait", "true",  "type",     "unsafe", "use",      "where", "while",  "abstract",
      "become",  "box",   "do",    "final",    "macro",  "override", "priv",  "typeof", "unsized",
      "virtual", "yield", "async", "await",    "dyn",    "try"};
  for (StringView keyword : kKeywords) {
    if (name == keyword) return true;
  }
  return false;
}

// Edits between two names, a swap of neighbours counting as one: `nmae` is
// one edit from `name`. The table is kept three rows at a time, in one
// buffer: the row before the previous one, the previous one and the current
// one.
std::size_t edit_distance(StringView a, StringView b) {
  const std::size_t width = b.size() + 1;
  Vector<std::uint32_t> rows(3 * width);
  std::uint32_t* before = rows.data();
  std::uint32_t* previous = before + width;
  std::uint32_t* current = previous + width;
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
    std::uint32_t* const oldest = before;
    before = previous;
    previous = current;
    current = oldest;
  }
  return previous[b.size()];
}

// The separator before item `i` of a list of `count`: none before the
// first, `last` before the last (" and ", " or "), else ", ".
void append_separator(std::size_t i, std::size_t count, StringView last, String& out) {
  if (i > 0) out.append(i + 1 == count ? last : ", ");
}

// What a text may name at the site, as it would write it, joined as
// "`{a}`", "`{a}` or `{b}`", "`{a}`, `{b}` or `{c}`".
void append_nameable(const TokenStream& tokens, const Fields& fields, StringView last,
                     String& out) {
  const std::size_t count = field_count(fields);
  for (std::size_t i = 0; i < count; ++i) {
    append_separator(i, count, last, out);
    out.append("`{");
    if (fields.kind == FieldsKind::Tuple) {
      out.append_decimal(i);
    } else {
      out.append(unraw(tokens[fields.names[i]].text));
    }
    out.append("}`");
  }
}

// "`Item`", or "`Item::Variant`" for a variant.
void append_item_path(const BindingSite& site, const Variant* variant, String& out) {
  const TokenStream& tokens = *site.item.tokens;
  out.append("`");
  out.append(unraw(tokens[site.item.name].text));
  if (variant != nullptr) out.append("::").append(unraw(tokens[variant->name].text));
  out.append("`");
}

void append_site_name(const BindingSite& site, String& out) {
  out.append(site.variant == nullptr ? "struct " : "variant ");
  append_item_path(site, site.variant, out);
}

// Whether `variant` is another variant of the site's enum with a named field
// `name`.
bool binds_elsewhere(const BindingSite& site, const Variant& variant, StringView name) {
  return &variant != site.variant && variant.fields.kind == FieldsKind::Named &&
         bound_field(*site.item.tokens, variant.fields, name) != StringView::npos;
}

// Why `reference` names nothing at the site, and what to write instead.
// Most answers end with a list of what the text may name, after a lead
// that depends on the case; the others return early.
void no_field_message(const Reference& reference, const BindingSite& site, const Fields& fields,
                      String& out) {
  const TokenStream& tokens = *site.item.tokens;
  const std::size_t count = field_count(fields);
  const StringView name = reference.name;
  append_pieces(out, {"`{", name, "}` names no field of "});
  append_site_name(site, out);
  if (count == 0) {
    out.append(", which has no fields");
    return;
  }

  const bool named = fields.kind == FieldsKind::Named;
  StringView lead;
  StringView last = " or ";
  // The other variants of the enum that have a named field of that name.
  std::size_t elsewhere = 0;
  if (reference.kind == Reference::Kind::Position) {
    if (named) {
      lead = ": its fields have names, so write ";
    } else {
      std::size_t value = 0;
      for (char digit : name) value = value * 10 + static_cast<std::size_t>(digit - '0');
      if (name.size() <= 9 && value < count) {
        out.append("; write `{");
        out.append_decimal(value);
        out.append("}`, without the leading zeros");
        return;
      }
      out.append(", which has ");
      out.append_decimal(count);
      lead = count == 1 ? " field, " : " fields, ";
      last = " and ";
    }
  } else if (!named) {
    lead = ": its fields have no names, so write their positions, ";
  } else {
    if (site.variant != nullptr) {
      for (const Variant& variant : site.item.variants) {
        if (binds_elsewhere(site, variant, name)) ++elsewhere;
      }
    }
    last = " and ";
    if (elsewhere != 0) {
      lead = ", whose fields are ";
    } else {
      const std::size_t allowed = (name.size() < 3 ? 3 : name.size()) / 3;
      StringView nearest;
      std::size_t nearest_distance = allowed + 1;
      for (TokenIndex field : fields.names) {
        const StringView field_name = unraw(tokens[field].text);
        const std::size_t distance = edit_distance(name, field_name);
        if (distance < nearest_distance) {
          nearest = field_name;
          nearest_distance = distance;
        }
      }
      if (!nearest.empty()) {
        append_pieces(out, {"; did you mean `{", nearest, "}`?"});
        return;
      }
      lead = "; its fields are ";
    }
  }
  out.append(lead);
  append_nameable(tokens, fields, last, out);
  if (elsewhere == 0) return;
  append_pieces(out, {"; `", name, "` is a field of "});
  std::size_t i = 0;
  for (const Variant& variant : site.item.variants) {
    if (!binds_elsewhere(site, variant, name)) continue;
    append_separator(i++, elsewhere, " and ", out);
    append_item_path(site, &variant, out);
  }
}

}  // namespace

// Appends the pieces in turn: one call for a run of literals and names.
void append_pieces(String& out, std::initializer_list<StringView> pieces) {
  for (StringView piece : pieces) out.append(piece);
}

// A new message of `mistakes` at `line`, to be written.
String& add_mistake(SpanId line, Error& mistakes) {
  mistakes.messages.push_back(ErrorMessage{String(), line, line});
  return mistakes.messages.back().text;
}

Result<void> make_arguments(Display& record, const BindingSite& site) {
  const TokenStream& tokens = *site.item.tokens;
  const Fields& fields = site.variant != nullptr ? site.variant->fields : site.item.fields;

  Error mistakes;
  String position_name;
  for (const Reference& reference : record.references) {
    const SpanId line = reference.line;
    // A position is bound as `_0`, `_1`, ...
    StringView name = reference.name;
    if (reference.kind == Reference::Kind::Position) {
      position_name.clear();
      position_name.append("_").append(name);
      name = position_name;
    }
    // `self` is the value itself, bound by `fmt` at the call site; the
    // reader has refused it where it would print through Display.
    SpanId resolution = kCallSite;
    bool through_helper = !reference.has_format_spec;
    if (reference.kind != Reference::Kind::Name || name != "self") {
      const std::size_t bound = bound_field(tokens, fields, name);
      if (bound == StringView::npos) {
        no_field_message(reference, site, fields, add_mistake(line, mistakes));
        continue;
      }
      const Token& field = field_token(tokens, fields, bound);
      if (fields.kind == FieldsKind::Named && field.text != name && is_keyword(name)) {
        // A field declared `r#type`: the argument would be the keyword.
        String& message = add_mistake(line, mistakes);
        append_pieces(message, {"`{", name, "}` cannot name the field `r#", name, "` of "});
        append_site_name(site, message);
        append_pieces(message, {": `", name,
                                "` is a keyword, which a format string cannot name; rename the "
                                "field, or write the Display implementation by hand"});
        continue;
      }
      resolution = field.span;
      if (is_type_parameter(tokens, site.item.generics, fields.types[bound])) through_helper = false;
    }
    // The argument's tokens, each located at the reference's line and
    // resolved where the field's binding is.
    TokenStream& out = record.arguments;
    const std::size_t begin = out.size();
    out.punct(',', Spacing::Alone, line);
    out.ident(name, line);
    if (through_helper) {
      out.punct('.', Spacing::Alone, line);
      out.ident("__tellwise_display", line);
      out.open(Delimiter::Parenthesis, line);
      out.close();
    }
    if (resolution != line) out.resolve_at(begin, resolution);
  }
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }
  return {};
}

}  // namespace tellwise
