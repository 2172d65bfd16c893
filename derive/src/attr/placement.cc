#include "attr/placement.h"

#include "attr/arguments.h"
#include "attr/facade_path.h"
#include "syntax/literal.h"

namespace tellwise {

namespace {

bool is_tellwise_text(const TokenStream& tokens, const Attribute& attr) {
  return path_is_ident(tokens, attr, "tellwise") && !is_crate_option(tokens, attr);
}

// `const _: () = { #[deprecated(note = "..")] const NAME: () = (); NAME };`,
// the last `NAME` located at `at`: the compiler warns there, "use of
// deprecated constant `_::NAME`: ..", unless the user's code allows
// `deprecated`. The expansion's own const allows it, so this is a const of
// its own. Both names are the user's token, in every way: the compiler
// keeps its lints quiet in code that a macro of another crate made.
void append_warning(SpanId at, const char* name, StringView message, TokenStream& out) {
  out.quote("const _: () =");
  out.open(Delimiter::Brace);
  out.punct('#');
  out.open(Delimiter::Bracket);
  out.ident("deprecated");
  out.open(Delimiter::Parenthesis);
  out.quote("note =");
  out.literal(make_string_literal(message));
  out.close();
  out.close();
  out.quote("#[allow(non_upper_case_globals)] const");
  out.ident(name, at);
  out.quote(": () = ();");
  out.ident(name, at);
  out.close();
  out.punct(';');
}

// Where a warning about an attribute is shown: at its name.
SpanId attribute_name(const TokenStream& tokens, const Attribute& attr) {
  return tokens[attr.path.empty() ? attr.tokens.begin : attr.path.end - 1].span;
}

// Where the texts of one struct or variant are read: the warnings name it.
struct Place {
  StringView kind;    // "struct" or "variant"
  StringView item;    // the type's name
  StringView variant; // empty for a struct
};

void append_place(const Place& place, String& out) {
  append_pieces(out, {"the ", place.kind, " `", place.item});
  if (!place.variant.empty()) append_pieces(out, {"::", place.variant});
  out.push_back('`');
}

// The warnings about one attribute list of a struct or variant: a second
// `#[tellwise]` text, a crate option, which counts on the type only.
void warn_own_attributes(const TokenStream& tokens, const Vector<Attribute>& attrs,
                         const Place& place, bool texts_read, TokenStream& out) {
  bool seen = false;
  for (const Attribute& attr : attrs) {
    if (!place.variant.empty() && is_crate_option(tokens, attr)) {
      String message;
      append_pieces(message, {"`#[tellwise(crate = ...)]` is read on the type only: move it "
                              "above `enum ",
                              place.item, "`"});
      append_warning(attribute_name(tokens, attr), "unread_option", message, out);
      continue;
    }
    if (!is_tellwise_text(tokens, attr)) continue;
    if (seen && texts_read) {
      String message("only the first `#[tellwise(\"...\")]` of ");
      append_place(place, message);
      message.append(" is read, not this second one: remove it, or join the two texts");
      append_warning(attribute_name(tokens, attr), "unread_text", message, out);
    }
    seen = true;
  }
}

// The warnings about the texts and options on the fields of one struct or
// variant: tellwise reads neither there.
void warn_field_attributes(const TokenStream& tokens, const Fields& fields, const Place& place,
                           TokenStream& out) {
  for (std::size_t i = 0; i < fields.attrs.size(); ++i) {
    for (const Attribute& attr : fields.attrs[i]) {
      if (!path_is_ident(tokens, attr, "tellwise")) continue;
      String message;
      if (is_crate_option(tokens, attr)) {
        append_pieces(message, {"`#[tellwise(crate = ...)]` is read on the type only: move it "
                                "above `",
                                place.variant.empty() ? "struct " : "enum ", place.item, "`"});
        append_warning(attribute_name(tokens, attr), "unread_option", message, out);
        continue;
      }
      message.append("this `#[tellwise(\"...\")]` is on the field `");
      append_field_name(tokens, fields, i, message);
      message.append("`, where tellwise does not read it: the text of ");
      append_place(place, message);
      append_pieces(message, {" goes above `", place.variant.empty() ? "struct " : "",
                              place.variant.empty() ? place.item : place.variant, "`"});
      append_warning(attribute_name(tokens, attr), "unread_text", message, out);
    }
  }
}

}  // namespace

bool is_text(const TokenStream& tokens, const Attribute& attr) {
  return is_tellwise_text(tokens, attr) ||
         (path_is_ident(tokens, attr, "doc") && attr.form != AttrForm::List);
}

const Attribute* first_text(const TokenStream& tokens, const Vector<Attribute>& attrs) {
  for (const Attribute& attr : attrs) {
    if (is_text(tokens, attr)) return &attr;
  }
  return nullptr;
}

const Attribute* field_text(const TokenStream& tokens, const Fields& fields,
                            std::size_t& field) {
  for (std::size_t i = 0; i < fields.attrs.size(); ++i) {
    if (const Attribute* text = first_text(tokens, fields.attrs[i])) {
      field = i;
      return text;
    }
  }
  return nullptr;
}

void append_field_name(const TokenStream& tokens, const Fields& fields, std::size_t field,
                       String& out) {
  if (fields.kind != FieldsKind::Named) {
    out.append_decimal(field);
    return;
  }
  StringView name = tokens[fields.names[field]].text;
  if (name.substr(0, 2) == "r#") name.remove_prefix(2);
  out.append(name);
}

void append_placement_warnings(const ItemInput& item, TokenStream& out) {
  // A union's derive fails anyway, and its texts mean nothing.
  if (item.kind == ItemKind::Union) return;
  const TokenStream& tokens = *item.tokens;
  const StringView name = tokens[item.name].text;
  if (item.kind == ItemKind::Struct) {
    const Place place{"struct", name, {}};
    warn_own_attributes(tokens, item.attrs, place, true, out);
    warn_field_attributes(tokens, item.fields, place, out);
    return;
  }
  bool prefix = false;
  for (const Attribute& attr : item.attrs) {
    prefix = prefix || path_is_ident(tokens, attr, "prefix_enum_doc_attributes");
  }
  bool any_variant_text = false;
  for (const Variant& variant : item.variants) {
    any_variant_text = any_variant_text || first_text(tokens, variant.attrs) != nullptr;
  }
  // The enum's own `#[tellwise]` is read only with the prefix flag; without
  // any variant text, the error at the enum names it instead.
  for (const Attribute& attr : item.attrs) {
    if (!is_tellwise_text(tokens, attr)) continue;
    if (!prefix && any_variant_text) {
      String message;
      append_pieces(message, {"the `#[tellwise(\"...\")]` of the enum `", name,
                              "` is read only with `#[prefix_enum_doc_attributes]`, which "
                              "prints it before the text of every variant: add the flag, or "
                              "remove the text"});
      append_warning(attribute_name(tokens, attr), "unread_text", message, out);
    }
    break;
  }
  if (prefix) warn_own_attributes(tokens, item.attrs, Place{"enum", name, {}}, true, out);
  for (const Variant& variant : item.variants) {
    const Place place{"variant", name, tokens[variant.name].text};
    const bool has_text = first_text(tokens, variant.attrs) != nullptr;
    warn_own_attributes(tokens, variant.attrs, place, has_text, out);
    // A variant without text while others have one: its error names the
    // first text on its fields.
    if (has_text || !any_variant_text) warn_field_attributes(tokens, variant.fields, place, out);
  }
}

}  // namespace tellwise
