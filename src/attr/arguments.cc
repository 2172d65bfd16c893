/*
 * Turns each placeholder reference gathered from a display text into the tokens of one format
 * argument, or into an error that explains why it names nothing. `make_arguments` lists the names
 * the struct's or variant's pattern binds, looks each reference up among them, and appends either
 * argument tokens or a message. Mistakes are collected across the whole text, and the record
 * receives its arguments only when there are none. The helpers in between word the messages: they
 * name the site, list what can be written there and look for a likely intended field.
 */
#include "attr/arguments.h"

#include <cstddef>
#include "syntax/strings.h"
#include <utility>
#include "syntax/vector.h"

#include "syntax/concat.h"

namespace tellwise {

namespace {

// A name bound in the pattern of the site: a named field under its own
// name (without `r#`), a tuple field as `_0`, `_1`, ...
struct Binding {
  // A view, not a copy: it points into the text of a token or into the caller's `tuple_names`, and
  // both must outlive the binding.
  StringView name;
  SpanId span;
  // True when the field was declared with `r#`. It matters only together with `is_keyword`:
  // `r#type` is refused, while `r#name` is used as plain `name`.
  bool raw = false;
};

// Returns a view into the same text. The size test leaves a bare `r#` as it is, so the result is
// not empty for it.
StringView unraw(StringView ident) {
  return ident.size() > 2 && ident[0] == 'r' && ident[1] == '#' ? ident.substr(2) : ident;
}

// `tuple_names` is an output because the bindings of tuple fields only view their names; the
// caller has to own the strings. A fieldless site gives an empty list.
Vector<Binding> bindings_of(const TokenStream& tokens, const Fields& fields,
                                 Vector<String>& tuple_names) {
  Vector<Binding> bindings;
  if (fields.kind == FieldsKind::Named) {
    for (TokenIndex name : fields.names) {
      const Token& token = tokens[name];
      bindings.push_back(Binding{unraw(token.text), token.span, unraw(token.text) != token.text});
    }
  } else if (fields.kind == FieldsKind::Tuple) {
    tuple_names.reserve(fields.type_starts.size());
    // All names are made before the next loop takes views of them; growing the vector after a view
    // was taken could leave that view dangling.
    for (std::size_t i = 0; i < fields.type_starts.size(); ++i) {
      tuple_names.push_back(concat({"_", to_decimal(i)}));
    }
    for (std::size_t i = 0; i < fields.type_starts.size(); ++i) {
      // A tuple field has no name token, so the span of the first token of its type stands for it.
      bindings.push_back(Binding{tuple_names[i], tokens[fields.type_starts[i]].span});
    }
  }
  return bindings;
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
  // Three rows of the table are enough: `current` is row i, `previous` row i-1, and `before` row
  // i-2, which only the swap case reads.
  Vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      std::size_t best = substitute;
      if (previous[j] + 1 < best) best = previous[j] + 1;
      if (current[j - 1] + 1 < best) best = current[j - 1] + 1;
      // For `nmae` against `name`, at i = 3 and j = 3 the letters `ma` and `am` cross, so the cost
      // is `before[1]` + 1 = 0 + 1 = 1; the final `e` matches and the result stays 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] &&
          before[j - 2] + 1 < best) {
        best = before[j - 2] + 1;
      }
      current[j] = best;
    }
    // The two swaps rotate the rows: `previous` becomes the row just filled, and the oldest row
    // becomes `current`, to be overwritten. That is why the result is read from `previous`, which
    // also holds the right answer, `b.size()`, when `a` is empty.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

// "`{a}`", "`{a}` or `{b}`", "`{a}`, `{b}` or `{c}`"
String one_of(const Vector<String>& names, StringView last_word) {
  String out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i + 1 == names.size() && i > 0) {
      out.append(" ").append(last_word).append(" ");
    } else if (i > 0) {
      out.append(", ");
    }
    out.append("`{").append(names[i]).append("}`");
  }
  return out;
}

// What a text may name at the site, as it would write it: `{id}`, `{0}`.
Vector<String> nameable(const Vector<Binding>& bindings, const Fields& fields) {
  Vector<String> names;
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    names.push_back(fields.kind == FieldsKind::Tuple ? to_decimal(i)
                                                     : String(bindings[i].name));
  }
  return names;
}

String site_name(const BindingSite& site) {
  const TokenStream& tokens = *site.item.tokens;
  const StringView item = unraw(tokens[site.item.name].text);
  if (site.variant == nullptr) return concat({"struct `", item, "`"});
  return concat({"variant `", item, "::", unraw(tokens[site.variant->name].text), "`"});
}

// The other variants of the enum that have a named field `name`.
Vector<String> variants_with(const BindingSite& site, StringView name) {
  Vector<String> found;
  if (site.variant == nullptr) return found;
  const TokenStream& tokens = *site.item.tokens;
  const StringView item = unraw(tokens[site.item.name].text);
  for (const Variant& variant : site.item.variants) {
    // The site's own variant is recognised by address, so `site.variant` has to point into
    // `site.item.variants`, not at a copy.
    if (&variant == site.variant || variant.fields.kind != FieldsKind::Named) continue;
    for (TokenIndex field : variant.fields.names) {
      if (unraw(tokens[field].text) == name) {
        found.push_back(concat({"`", item, "::", unraw(tokens[variant.name].text), "`"}));
        break;
      }
    }
  }
  return found;
}

// Unlike `one_of`, this expects words that already carry their backquotes; three of them read "a,
// b and c".
String joined(const Vector<String>& words) {
  String out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out.append(i + 1 == words.size() ? " and " : ", ");
    out.append(words[i]);
  }
  return out;
}

// Why `reference` names nothing at the site, and what to write instead.
String no_field_message(const Reference& reference, const BindingSite& site,
                             const Fields& fields, const Vector<Binding>& bindings) {
  const String head =
      concat({"`{", reference.name, "}` names no field of ", site_name(site)});
  const Vector<String> names = nameable(bindings, fields);
  // Has to come before the branches below, which list the names and would otherwise end in an
  // empty list.
  if (bindings.empty()) return concat({head, ", which has no fields"});

  if (reference.kind == Reference::Kind::Position) {
    if (fields.kind == FieldsKind::Named) {
      return concat({head, ": its fields have names, so write ", one_of(names, "or")});
    }
    std::size_t value = 0;
    // Nine digits fit in 32 bits. A longer number may wrap in the loop below, but its value is
    // then not used.
    bool small = reference.name.size() <= 9;
    for (char digit : reference.name) value = value * 10 + static_cast<std::size_t>(digit - '0');
    // With two fields, `{01}` was looked up as `_01` and missed `_1`; its value 1 is below 2, so
    // the message proposes `{1}`. `{2}` fails the test and gets the list of fields instead.
    if (small && value < bindings.size()) {
      return concat({head, "; write `{", to_decimal(value), "}`, without the leading zeros"});
    }
    return concat({head, ", which has ", to_decimal(bindings.size()),
                   bindings.size() == 1 ? " field, " : " fields, ", one_of(names, "and")});
  }
  if (fields.kind == FieldsKind::Tuple) {
    return concat(
        {head, ": its fields have no names, so write their positions, ", one_of(names, "or")});
  }
  // An exact match in another variant is reported ahead of a similar spelling in this one.
  const Vector<String> elsewhere = variants_with(site, reference.name);
  if (!elsewhere.empty()) {
    return concat({head, ", whose fields are ", one_of(names, "and"), "; `", reference.name,
                   "` is a field of ", joined(elsewhere)});
  }
  // One edit is allowed per three letters, and at least one: 1 for names up to five letters, 2 for
  // six to eight.
  const std::size_t allowed = (reference.name.size() < 3 ? 3 : reference.name.size()) / 3;
  const Binding* nearest = nullptr;
  std::size_t nearest_distance = allowed + 1;
  for (const Binding& binding : bindings) {
    const std::size_t distance = edit_distance(reference.name, binding.name);
    // Starting at `allowed` + 1 rules out anything farther away, and the strict comparison keeps
    // the first declared field on a tie.
    if (distance < nearest_distance) {
      nearest = &binding;
      nearest_distance = distance;
    }
  }
  if (nearest != nullptr) return concat({head, "; did you mean `{", nearest->name, "}`?"});
  return concat({head, "; its fields are ", one_of(names, "and")});
}

String keyword_field_message(const Reference& reference, const BindingSite& site) {
  return concat({"`{", reference.name, "}` cannot name the field `r#", reference.name, "` of ",
                 site_name(site), ": `", reference.name,
                 "` is a keyword, which a format string cannot name; rename the field, or "
                 "write the Display implementation by hand"});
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
  // Every token from the comma on gets the resolution, including the method call; a second span
  // equal to the first would add nothing.
  if (resolution == line) return;
  for (std::size_t i = begin; i < out.size(); ++i) out.set_resolved(i, resolution);
}

}  // namespace

Result<void> make_arguments(Display& record, const BindingSite& site) {
  const TokenStream& tokens = *site.item.tokens;
  const Fields& fields = site.variant != nullptr ? site.variant->fields : site.item.fields;
  // Declared ahead of `bindings` and left untouched afterwards, since the bindings view its
  // strings.
  Vector<String> tuple_names;
  const Vector<Binding> bindings = bindings_of(tokens, fields, tuple_names);

  Error mistakes;
  TokenStream arguments;
  // One argument is made per reference, in text order and without merging repeats: `{a} {a:?}`
  // gives `, a.__tellwise_display(), a`.
  for (const TextReference& text_reference : record.references) {
    const Reference& reference = text_reference.reference;
    const SpanId line = text_reference.line;
    // A position takes the spelling of a tuple binding, so `{0}` is looked up as `_0`.
    const String name = reference.kind == Reference::Kind::Position
                                 ? concat({"_", reference.name})
                                 : reference.name;
    // `self` is the value itself, bound by `fmt` at the call site; the
    // reader has refused it where it would print through Display.
    if (reference.kind == Reference::Kind::Name && name == "self") {
      append_argument(reference, name, line, kCallSite, arguments);
      continue;
    }
    const Binding* bound = nullptr;
    for (const Binding& binding : bindings) {
      if (binding.name == name) bound = &binding;
    }
    // The argument is emitted without `r#`, so for such a field it would be the bare keyword
    // rather than the field's name.
    if (bound != nullptr && bound->raw && is_keyword(name)) {
      mistakes.messages.push_back(ErrorMessage{keyword_field_message(reference, site), line, line});
    } else if (bound == nullptr) {
      mistakes.messages.push_back(
          ErrorMessage{no_field_message(reference, site, fields, bindings), line, line});
    } else {
      // Located at the text's line but resolved at the field's own span, so the name is looked up
      // where the field was declared.
      append_argument(reference, name, line, bound->span, arguments);
    }
  }
  // On failure `record.arguments` is left as it was.
  if (!mistakes.messages.empty()) {
    mistakes.in_texts = true;
    return mistakes;
  }
  record.arguments = std::move(arguments);
  return {};
}

}  // namespace tellwise
