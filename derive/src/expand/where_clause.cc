#include "expand/where_clause.h"

#include <cstdint>
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "expand/prelude.h"

namespace tellwise {

namespace {

// `::core::fmt::Display`, the bound that a parameter gains.
constexpr StringView kDisplayPath[] = {"core", "fmt", "Display"};

bool has_trait_bound(const BoundList& list) {
  for (const Bound& bound : list.bounds) {
    if (bound.kind == BoundKind::Trait) return true;
  }
  return false;
}

// The parameters and predicates that meet by name, as entries: a type
// parameter by its position, a type predicate by its position past the
// parameters' count. An entry's token is the parameter's name or the bare
// identifier that the predicate bounds; kNone for any other parameter or
// predicate, which meets none by name.
TokenIndex entry_token(const ItemInput& item, std::size_t entry) {
  const Vector<GenericParam>& params = item.generics.params;
  if (entry < params.size()) {
    const GenericParam& param = params[entry];
    return param.kind == GenericParamKind::Type && !param.name.empty() ? param.name.begin : kNone;
  }
  const WherePredicate& predicate = item.where_clause.predicates[entry - params.size()];
  return predicate.kind == PredicateKind::Type ? predicate.bare_ident : kNone;
}

// An entry's name is its printed text (so a raw `r#T` is not `T`).
StringView entry_name(const ItemInput& item, std::uint32_t entry) {
  return (*item.tokens)[entry_token(item, entry)].text;
}

// Sorts `count` entries by name byte by byte, keeping the order of equal
// names: a merge sort through `scratch` (as large), so that an item with
// thousands of parameters stays fast.
void sort_by_name(std::uint32_t* entries, std::uint32_t* scratch, std::size_t count,
                  const ItemInput& item) {
  if (count < 2) return;
  const std::size_t middle = count / 2;
  sort_by_name(entries, scratch, middle, item);
  sort_by_name(entries + middle, scratch, count - middle, item);
  std::size_t left = 0, right = middle;
  for (std::size_t out = 0; out < count; ++out) {
    const bool right_first =
        left == middle ||
        (right < count && entry_name(item, entries[right]) < entry_name(item, entries[left]));
    scratch[out] = right_first ? entries[right++] : entries[left++];
  }
  for (std::size_t i = 0; i < count; ++i) entries[i] = scratch[i];
}

}  // namespace

void append_where_clause(const ItemInput& item, TokenStream& out) {
  const Vector<WherePredicate>& own = item.where_clause.predicates;
  const Vector<GenericParam>& params = item.generics.params;

  // One buffer for the whole clause: a flag per predicate of the item's own
  // clause (1 for those that gain `+ Display`), the entries, then as much
  // room again for sorting them.
  Vector<std::uint32_t> buffer(own.size() + 2 * (params.size() + own.size()));
  std::uint32_t* const extended = buffer.data();
  std::uint32_t* const entries = extended + own.size();
  std::size_t count = 0;
  for (std::size_t entry = 0; entry < params.size() + own.size(); ++entry) {
    if (entry_token(item, entry) != kNone) entries[count++] = static_cast<std::uint32_t>(entry);
  }
  // Once the entries are sorted, the room after them holds the name tokens
  // of the parameters that gain a predicate of their own,
  // `T: ::core::fmt::Display`, in the order they are appended.
  std::uint32_t* const added = entries + count;
  sort_by_name(entries, added, count, item);
  std::size_t added_count = 0;

  // In name order each name is one run of entries: its parameters in
  // declaration order, then its predicates in the clause's order. The run
  // is decided at its last entry.
  const GenericParam* param = nullptr;
  std::size_t first_predicate = own.size();
  bool bounded = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t entry = entries[i];
    if (entry < params.size()) {
      // Of two parameters with one name the later one decides.
      param = &params[entry];
      bounded = has_trait_bound(param->bounds);
    } else {
      const std::size_t predicate = entry - params.size();
      if (first_predicate == own.size()) first_predicate = predicate;
      if (!bounded) bounded = has_trait_bound(own[predicate].bounds);
    }
    // The run goes on while the next entry has the same name.
    if (i + 1 < count && entry_name(item, entries[i + 1]) == entry_name(item, entry)) continue;
    // A run without a parameter holds predicates on another type's name.
    if (param != nullptr && !bounded) {
      if (first_predicate < own.size()) {
        extended[first_predicate] = 1;
      } else {
        added[added_count++] = param->name.begin;
      }
    }
    // The next run starts afresh.
    param = nullptr;
    first_predicate = own.size();
    bounded = false;
  }

  if (own.empty() && added_count == 0) return;
  const TokenStream& src = *item.tokens;
  if (item.where_clause.where_keyword != kNone) {
    out.append_tree(src, item.where_clause.where_keyword);
  } else {
    out.ident("where");
  }
  for (std::size_t i = 0; i < own.size(); ++i) {
    const WherePredicate& predicate = own[i];
    out.append_range(src, predicate.tokens.begin, predicate.tokens.end);
    if (extended[i] != 0) {
      // The item's last token was joint with whatever followed it there
      // (`T:;` lexes a joint `:`); before the added `::core` it would glue
      // into `::` and break the clause. (The predicate holds at least the
      // identifier it bounds.)
      if (out.back().kind == TokenKind::Punct) {
        out.set_spacing(out.size() - 1, Spacing::Alone);
      }
      if (!predicate.bounds.bounds.empty() && !predicate.bounds.trailing_plus) out.punct('+');
      append_path(out, kDisplayPath, 3);
    }
    if (predicate.comma != kNone) {
      out.append_tree(src, predicate.comma);
    } else if (added_count != 0) {
      out.punct(',');
    }
  }
  for (std::size_t i = 0; i < added_count; ++i) {
    if (i > 0) out.punct(',');
    const Token& name = src[added[i]];
    out.ident(name.text, name.span);
    out.punct(':');
    append_path(out, kDisplayPath, 3);
  }
}

}  // namespace tellwise
