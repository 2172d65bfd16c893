// The parsed derive input. Every node refers to the input stream by token
// index, so a node renders by copying its range and keeps its source spans.
//
// Invisible groups (Delimiter::None, made by the compiler around `$t:ty`,
// `$e:expr`, `$v:vis`, ... fragments) are transparent to the parser: it steps
// into them as if their delimiters were not there. Token indices below always
// point at real tokens (an identifier inside such a group is found directly).
#pragma once

#include "syntax/strings.h"
#include "syntax/vector.h"

#include "syntax/error.h"
#include "syntax/token.h"

namespace tellwise {

enum class AttrForm : std::uint8_t { Path, List, NameValue };

// An outer attribute `#[path]`, `#[path(...)]` (any delimiter) or
// `#[path = value]`.
struct Attribute {
  Range tokens;                // the `#` and its bracket group
  Range path;                  // the path inside the brackets
  AttrForm form = AttrForm::Path;
  TokenIndex args = kNone;  // List: the Open record of the argument group
  Range value;                 // NameValue: the tokens after `=`
};

// Whether the attribute's path is exactly the identifier `name`: no leading
// `::`, one segment, same text (a raw `r#doc` is not `doc`).
bool path_is_ident(const TokenStream& tokens, const Attribute& attr,
                   StringView name);

enum class BoundKind : std::uint8_t {
  Trait,     // a path, maybe in parentheses, with `?`, `for<...>`, `~const`...
  Lifetime,  // 'a
  Use,       // use<...>
  Other,     // anything else the parser does not read as a trait bound
};

struct Bound {
  BoundKind kind = BoundKind::Other;
  Range tokens;
};

// `B1 + B2 + ...`, possibly empty, possibly with a trailing `+`.
struct BoundList {
  Range tokens;               // the whole list (empty when there is none)
  Vector<Bound> bounds;  // in written order
  bool trailing_plus = false;
};

enum class GenericParamKind : std::uint8_t { Lifetime, Type, Const };

struct GenericParam {
  GenericParamKind kind = GenericParamKind::Type;
  Range attrs;                    // its outer attributes (may be empty)
  Range name;                     // `'a` (two records), `T`, or `N`
  TokenIndex const_keyword = kNone;  // Const: the `const` token
  TokenIndex colon = kNone;    // `:` before bounds or the const type
  BoundList bounds;               // Lifetime and Type parameters
  Range const_type;               // Const parameters
  TokenIndex eq = kNone;       // `=` of a default
  Range default_value;            // Type and Const parameters
  TokenIndex comma = kNone;    // the `,` that follows it in the source
};
TELLWISE_RELOCATABLE(GenericParam);

struct Generics {
  TokenIndex lt = kNone;  // the item's own `<`
  TokenIndex gt = kNone;  // the item's own `>`
  Vector<GenericParam> params;  // in declaration order
};

enum class PredicateKind : std::uint8_t { Lifetime, Type };

struct WherePredicate {
  PredicateKind kind = PredicateKind::Type;
  Range tokens;   // the whole predicate, without its separating comma
  Range attrs;    // outer attributes (Type)
  Range binder;   // `for<...>` (Type; empty when absent)
  Range bounded;  // the bounded type, or the lifetime
  // The bounded type's identifier token when the type is a bare identifier
  // (a one-segment path without `::` or generic arguments), else kNone.
  TokenIndex bare_ident = kNone;
  TokenIndex colon = kNone;
  BoundList bounds;
  TokenIndex comma = kNone;  // the `,` after it, if any
};
TELLWISE_RELOCATABLE(WherePredicate);

// An item without a clause holds an empty one: no `where` token.
struct WhereClause {
  TokenIndex where_keyword = kNone;  // kNone when the item has no clause
  Vector<WherePredicate> predicates;
  Range tokens;  // `where` through the last predicate or trailing comma
};

enum class FieldsKind : std::uint8_t { Named, Tuple, Unit };

struct Fields {
  FieldsKind kind = FieldsKind::Unit;
  TokenIndex group = kNone;       // Open record of `{...}` or `(...)`
  Vector<TokenIndex> names;  // Named: each field's identifier token
  // Each field's type; for a tuple field its first token stands for the
  // field, which has no name.
  Vector<Range> types;
  // Each field's outer attributes (a text written there is not read, but
  // named where it is).
  Vector<Vector<Attribute>> attrs;
  std::size_t count = 0;             // number of fields
};

struct Variant {
  Range tokens;  // first attribute (or the name) to the end of the variant
  Vector<Attribute> attrs;
  TokenIndex name = kNone;  // identifier token
  Fields fields;
  TokenIndex eq = kNone;    // `=` of a discriminant
  Range discriminant;          // the expression after `=`
};
TELLWISE_RELOCATABLE(Variant);

enum class ItemKind : std::uint8_t { Struct, Enum, Union };

struct ItemInput {
  const TokenStream* tokens = nullptr;  // the parsed stream, not owned
  Range range;                          // the whole item
  Vector<Attribute> attrs;         // outer attributes in source order
  Range visibility;                     // empty when there is none
  ItemKind kind = ItemKind::Struct;
  TokenIndex keyword = kNone;        // `struct`, `enum` or `union`
  TokenIndex name = kNone;           // identifier token
  Generics generics;
  WhereClause where_clause;
  Fields fields;                        // Struct and Union
  TokenIndex body = kNone;           // Open record of an enum's variants
  Vector<Variant> variants;        // Enum
};

}  // namespace tellwise
