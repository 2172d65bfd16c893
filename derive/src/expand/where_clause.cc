#include "expand/where_clause.h"

#include <cstdint>
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "expand/prelude.h"

namespace tellwise {

namespace {

// `::core::fmt::Display`, the bound that a parameter gains.
constexpr StringView kDisplayPath[] = {"core", "fmt", "Display"};
constexpr std::size_t kDisplayPathLength = sizeof kDisplayPath / sizeof kDisplayPath[0];
// "No such entry", for the run being read.
constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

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
    // From the right run only when its name is smaller: equal names keep
    // the left one first.
    if (left < middle &&
        (right == count || !(entry_name(item, entries[right]) < entry_name(item, entries[left])))) {
      scratch[out] = entries[left++];
    } else {
      scratch[out] = entries[right++];
    }
  }
  for (std::size_t i = 0; i < count; ++i) entries[i] = scratch[i];
}

}  // namespace

void append_where_clause(const ItemInput& item, TokenStream& out) {
  const Vector<WherePredicate>& own = item.where_clause.predicates;
  const Vector<GenericParam>& params = item.generics.params;
  const std::size_t entry_count = params.size() + own.size();

  // One allocation, in three arrays of `entry_count`: for each entry
  // whether it gains the bound (1) or not (0), a predicate `+ Display` and
  // a parameter a predicate of its own, `T: Display`; the entries that meet
  // by name (the first `count`), sorted by it; and the sort's scratch.
  Vector<std::uint32_t> buffer(3 * entry_count);
  std::uint32_t* const gains_display = buffer.data();
  std::uint32_t* const entries = gains_display + entry_count;
  std::uint32_t* const scratch = entries + entry_count;
  std::size_t count = 0;
  for (std::size_t entry = 0; entry < entry_count; ++entry) {
    if (entry_token(item, entry) != kNone) entries[count++] = static_cast<std::uint32_t>(entry);
  }
  sort_by_name(entries, scratch, count, item);

  bool any_parameter_gains = false;
  // In name order each name is one run of entries: its parameters in
  // declaration order, then its predicates in the clause's order. The run
  // is decided at its last entry.
  std::size_t param = kNoEntry;
  std::size_t first_predicate = kNoEntry;
  bool bounded = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t entry = entries[i];
    if (entry < params.size()) {
      // Of two parameters with one name the later one decides.
      param = entry;
      bounded = has_trait_bound(params[entry].bounds);
    } else {
      if (first_predicate == kNoEntry) first_predicate = entry;
      if (!bounded) bounded = has_trait_bound(own[entry - params.size()].bounds);
    }
    // The run goes on while the next entry has the same name.
    if (i + 1 < count && entry_name(item, entries[i + 1]) == entry_name(item, entry)) continue;
    // A run without a parameter holds predicates on another type's name.
    if (param != kNoEntry && !bounded) {
      if (first_predicate != kNoEntry) {
        gains_display[first_predicate] = 1;
      } else {
        gains_display[param] = 1;
        any_parameter_gains = true;
      }
    }
    // The next run starts afresh.
    param = kNoEntry;
    first_predicate = kNoEntry;
    bounded = false;
  }

  if (own.empty() && !any_parameter_gains) return;
  const TokenStream& src = *item.tokens;
  if (item.where_clause.where_keyword != kNone) {
    out.append_tree(src, item.where_clause.where_keyword);
  } else {
    out.ident("where");
  }
  for (std::size_t i = 0; i < own.size(); ++i) {
    const WherePredicate& predicate = own[i];
    out.append_range(src, predicate.tokens.begin, predicate.tokens.end);
    if (gains_display[params.size() + i] != 0) {
      // The item's last token was joint with whatever followed it there
      // (`T:;` lexes a joint `:`); before the added `::core` it would glue
      // into `::` and break the clause. (The predicate holds at least the
      // identifier it bounds.)
      if (out.back().kind == TokenKind::Punct) {
        out.set_spacing(out.size() - 1, Spacing::Alone);
      }
      if (!predicate.bounds.bounds.empty() && !predicate.bounds.trailing_plus) out.punct('+');
      append_path(out, kDisplayPath, kDisplayPathLength);
    }
    if (predicate.comma != kNone) {
      out.append_tree(src, predicate.comma);
    } else if (any_parameter_gains) {
      out.punct(',');
    }
  }
  // The parameters' own predicates, in name order.
  bool first = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t entry = entries[i];
    if (entry >= params.size() || gains_display[entry] == 0) continue;
    if (!first) out.punct(',');
    first = false;
    const Token& name = src[params[entry].name.begin];
    out.ident(name.text, name.span);
    out.punct(':');
    append_path(out, kDisplayPath, kDisplayPathLength);
  }
}

}  // namespace tellwise
