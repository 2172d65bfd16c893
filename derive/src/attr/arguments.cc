#include "attr/arguments.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "attr/text_mistakes.h"
#include "syntax/literal.h"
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

}  // namespace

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

namespace {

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
// After "... names no field of <site>": `kind` and `name` are those of
// the reference, or of the count, as written.
void no_field_advice(Reference::Kind kind, StringView name, const BindingSite& site,
                     const Fields& fields, String& out) {
  const TokenStream& tokens = *site.item.tokens;
  const std::size_t count = field_count(fields);
  if (count == 0) {
    out.append(", which has no fields");
    return;
  }

  const bool named = fields.kind == FieldsKind::Named;
  StringView lead;
  StringView last = " or ";
  // The other variants of the enum that have a named field of that name.
  std::size_t elsewhere = 0;
  if (kind == Reference::Kind::Position) {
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

namespace {

// How an argument passes the value it names.
enum class Pass : std::uint8_t {
  Helper,  // `x.__tellwise_display()`: Display, or a path's display
  AsIs,    // `x`: a format spec with a trait, or a field typed by a type parameter
  Count,   // `*x`: a width or a precision, which must be a `usize`
};
constexpr std::size_t kPasses = 3;

// What a reference or a count names at the site.
struct Target {
  enum class Kind { Field, Self, Value, None } kind = Kind::None;
  std::size_t field = 0;  // Field: its index
  StringView name;        // Value: the name as written
};

// Whether `name`, no field of the site, may name a value in scope: a const
// parameter of the item, or an ASCII name that starts with an uppercase
// letter (a constant or a static, by the language's naming rule). Other
// names stay the derive's mistake.
bool names_value(const ItemInput& item, StringView name) {
  if (name.empty() || name == "Self") return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  for (const GenericParam& param : item.generics.params) {
    if (param.kind == GenericParamKind::Const && (*item.tokens)[param.name.begin].text == name) {
      return true;
    }
  }
  return name[0] >= 'A' && name[0] <= 'Z';
}

// The target of a name or position as written (`name`, or the digits).
Target find_target(const BindingSite& site, const Fields& fields, Reference::Kind kind,
                   StringView name, String& scratch) {
  Target target;
  if (kind == Reference::Kind::Name && name == "self") {
    target.kind = Target::Kind::Self;
    return target;
  }
  // A position is bound as `_0`, `_1`, ...
  if (kind == Reference::Kind::Position) {
    scratch.clear();
    scratch.append("_").append(name);
  }
  const std::size_t bound = bound_field(*site.item.tokens, fields,
                                        kind == Reference::Kind::Position ? StringView(scratch) : name);
  if (bound != StringView::npos) {
    target.kind = Target::Kind::Field;
    target.field = bound;
  } else if (kind == Reference::Kind::Name && names_value(site.item, name)) {
    target.kind = Target::Kind::Value;
    target.name = name;
  }
  return target;
}

// The written type of a field when it is plainly an integer other than
// `usize`, which a count cannot take; else empty.
StringView other_integer(const TokenStream& tokens, Range type) {
  static constexpr StringView kIntegers[] = {"u8",  "u16", "u32",  "u64",  "u128", "i8",
                                             "i16", "i32", "i64", "i128", "isize"};
  if (type.end != type.begin + 1) return {};
  for (StringView integer : kIntegers) {
    if (tokens[type.begin].text == integer) return integer;
  }
  return {};
}

// The arguments of one text, each made once: a field named many times is
// passed once for each way it is passed.
class ArgumentList {
 public:
  ArgumentList(const BindingSite& site, const Fields& fields, TokenStream& out)
      : site_(site), fields_(fields), out_(out),
        field_slots_(field_count(fields) * kPasses, kNoSlot) {}

  // The position of the argument that passes `target` so, made when new.
  std::size_t position(const Target& target, Pass pass, SpanId line) {
    if (target.kind == Target::Kind::Field) {
      std::uint32_t& slot = field_slots_[target.field * kPasses + static_cast<std::size_t>(pass)];
      if (slot == kNoSlot) slot = make(target, pass, line);
      return slot;
    }
    for (const Other& other : others_) {
      if (other.kind == target.kind && other.pass == pass && other.name == target.name) {
        return other.position;
      }
    }
    const std::uint32_t made = make(target, pass, line);
    others_.push_back(Other{target.kind, pass, target.name, made});
    return made;
  }

 private:
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  struct Other {
    Target::Kind kind;
    Pass pass;
    StringView name;
    std::uint32_t position;
  };

  // Appends the argument's tokens, each located at the line of the first
  // reference that names it, and resolved where the field's binding is: so
  // the two meet wherever the text and the fields were written, and a field
  // declared `r#type` (or named `async` in edition 2015) is named as
  // declared.
  std::uint32_t make(const Target& target, Pass pass, SpanId line) {
    const TokenStream& tokens = *site_.item.tokens;
    const std::size_t begin = out_.size();
    SpanId resolution = kCallSite;
    out_.punct(',', Spacing::Alone, line);
    if (target.kind == Target::Kind::Field) {
      const Token& field = field_token(tokens, fields_, target.field);
      resolution = field.span;
      if (pass == Pass::Count) out_.punct('*', Spacing::Alone, line);
      if (fields_.kind == FieldsKind::Named) {
        out_.ident(field.text, line);
      } else {
        out_.numbered_ident(target.field, line);
      }
    } else if (target.kind == Target::Kind::Self) {
      out_.ident("self", line);
    } else {
      // A value in scope, passed by reference like a field's binding; a
      // count by value. It resolves at the call site, where the item is: so
      // the compiler's error for a name not found stays at the line, and
      // offers no replacement of the line for a similar name.
      resolution = kCallSite;
      if (pass == Pass::Count) {
        out_.ident(target.name, line);
      } else {
        if (pass == Pass::Helper) out_.open(Delimiter::Parenthesis, line);
        out_.punct('&', Spacing::Alone, line);
        out_.ident(target.name, line);
        if (pass == Pass::Helper) out_.close();
      }
    }
    if (pass == Pass::Helper) {
      out_.punct('.', Spacing::Alone, line);
      out_.ident("__tellwise_display", line);
      out_.open(Delimiter::Parenthesis, line);
      out_.close();
    }
    if (resolution != line) out_.resolve_at(begin, resolution);
    return count_++;
  }

  const BindingSite& site_;
  const Fields& fields_;
  TokenStream& out_;
  Vector<std::uint32_t> field_slots_;
  Vector<Other> others_;
  std::uint32_t count_ = 0;
};

// The message of a count (`width$`, `1$`) that no `usize` field gives.
void count_message(StringView text, const Reference& reference, const Count& count,
                   bool is_width, const BindingSite& site, const Fields& fields,
                   StringView integer, String& out) {
  const bool position = count.kind == Count::Kind::Position;
  out.append("`");
  append_quoted(text, reference.offset, reference.length, out);
  append_pieces(out, {"` takes its ", is_width ? "width" : "precision", " from ",
                      position ? "position " : "`", count.text, position ? "" : "`"});
  if (!integer.empty()) {
    append_pieces(out, {", a `", integer, "`; a count must be a `usize` field: declare it `",
                        count.text, ": usize`"});
    return;
  }
  if (position && fields.kind == FieldsKind::Named) {
    out.append(", but the fields of ");
    append_site_name(site, out);
    append_pieces(out, {" have names; take it from a `usize` field by name, as in `{",
                        reference.kind == Reference::Kind::Next ? StringView("x") : StringView(reference.name),
                        is_width ? ":>width$}`" : ":.precision$}`",
                        ", or write the number, as in `{x:>8}`"});
    return;
  }
  out.append(", which names no field of ");
  append_site_name(site, out);
  no_field_advice(position ? Reference::Kind::Position : Reference::Kind::Name, count.text, site,
                  fields, out);
}

// `{}` or `{:?}`: the field is to be written inside the braces.
void no_argument_message(StringView text, const Reference& reference, const BindingSite& site,
                         const Fields& fields, String& out) {
  out.append("`");
  append_quoted(text, reference.offset, reference.length, out);
  out.append("` names no field of ");
  append_site_name(site, out);
  if (field_count(fields) == 0) {
    out.append(", which has no fields; write `{{}}` for literal braces");
    return;
  }
  out.append(": write the field inside the braces, as in `{");
  if (fields.kind == FieldsKind::Tuple) {
    out.append("0");
  } else {
    out.append(unraw((*site.item.tokens)[fields.names[0]].text));
  }
  out.append(text.substr(reference.argument_end,
                         reference.offset + reference.length - reference.argument_end));
  out.append("`, or `{{}}` for literal braces; ");
  out.append("its fields are ");
  append_nameable(*site.item.tokens, fields, " and ", out);
}

}  // namespace

Result<void> make_arguments(Display& record, const BindingSite& site) {
  if (record.references.empty()) return {};
  const TokenStream& tokens = *site.item.tokens;
  const Fields& fields = site.variant != nullptr ? site.variant->fields : site.item.fields;
  const StringView text = record.format_literal.value;

  Error mistakes;
  // Whether every mistake is a count that names no field, which the
  // compiler points at inside an attribute's literal as written.
  bool only_unnamed_counts = true;
  String scratch;
  ArgumentList arguments(site, fields, record.arguments);
  // The text with each argument's name or position replaced by the position
  // of its argument, and each named count by `N$`.
  String rewritten;
  rewritten.reserve(text.size());
  std::size_t copied = 0;
  for (const Reference& reference : record.references) {
    const SpanId line = reference.line;
    if (reference.kind == Reference::Kind::Next) {
      only_unnamed_counts = false;
      String& message = add_mistake(line, mistakes);
      no_argument_message(text, reference, site, fields, message);
      append_line_quote(text, reference.offset, message);
      continue;
    }
    const Target target = find_target(site, fields, reference.kind, reference.name, scratch);
    if (target.kind == Target::Kind::None) {
      only_unnamed_counts = false;
      String& message = add_mistake(line, mistakes);
      append_pieces(message, {"`{", reference.name, "}` names no field of "});
      append_site_name(site, message);
      no_field_advice(reference.kind, reference.name, site, fields, message);
      append_line_quote(text, reference.offset, message);
      continue;
    }
    // Without a trait (`{x}`, `{x:>8}`) a field prints through the helper
    // traits, so paths print as well as Display types; `self` is passed as
    // it is (the reader has refused it where it would print through
    // Display).
    Pass pass = reference.end.trait == FormatTrait::Display ? Pass::Helper : Pass::AsIs;
    if (target.kind == Target::Kind::Self) pass = Pass::AsIs;
    if (target.kind == Target::Kind::Field &&
        is_type_parameter(tokens, site.item.generics, fields.types[target.field])) {
      pass = Pass::AsIs;
    }
    // The counts, each an argument of its own.
    std::size_t count_positions[2] = {0, 0};
    const Count* const counts[2] = {&reference.end.width, &reference.end.precision};
    bool counts_bound = true;
    for (std::size_t c = 0; c < 2; ++c) {
      const Count& count = *counts[c];
      if (count.kind != Count::Kind::Name && count.kind != Count::Kind::Position) continue;
      const Reference::Kind kind =
          count.kind == Count::Kind::Name ? Reference::Kind::Name : Reference::Kind::Position;
      const StringView written = text.substr(count.offset, count.text.size());
      Target count_target = find_target(site, fields, kind, written, scratch);
      StringView integer;
      if (count_target.kind == Target::Kind::Field) {
        integer = other_integer(tokens, fields.types[count_target.field]);
      }
      if (count_target.kind == Target::Kind::Self) count_target.kind = Target::Kind::None;
      if (count_target.kind == Target::Kind::None || !integer.empty()) {
        if (!integer.empty()) only_unnamed_counts = false;
        String& message = add_mistake(line, mistakes);
        Count shown = count;
        shown.text = written;
        count_message(text, reference, shown, c == 0, site, fields, integer, message);
        append_line_quote(text, reference.offset, message);
        counts_bound = false;
        continue;
      }
      count_positions[c] = arguments.position(count_target, Pass::Count, line);
    }
    if (!counts_bound || !mistakes.messages.empty()) continue;
    const std::size_t position = arguments.position(target, pass, line);
    rewritten.append(text.substr(copied, reference.offset + 1 - copied));
    rewritten.append_decimal(position);
    copied = reference.argument_end;
    for (std::size_t c = 0; c < 2; ++c) {
      const Count& count = *counts[c];
      if (count.kind != Count::Kind::Name && count.kind != Count::Kind::Position) continue;
      rewritten.append(text.substr(copied, count.offset - copied));
      rewritten.append_decimal(count_positions[c]);
      copied = count.offset + count.text.size();
    }
  }
  if (!mistakes.messages.empty() && record.in_attribute && only_unnamed_counts) {
    // Left to the compiler: the literal as written, its names captured
    // from the fields' bindings.
    record.arguments = TokenStream();
    record.format_literal.written = record.attribute_literal;
    return {};
  }
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }
  rewritten.append(text.substr(copied));
  record.format_literal.written = make_string_literal(rewritten);
  return {};
}

}  // namespace tellwise
