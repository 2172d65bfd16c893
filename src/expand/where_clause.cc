#include "expand/where_clause.h"

#include "syntax/strings.h"

#include "expand/prelude.h"

namespace tellwise {

namespace {

bool has_trait_bound(const BoundList& list) {
  for (const Bound& bound : list.bounds) {
    if (bound.kind == BoundKind::Trait) return true;
  }
  return false;
}

// The predicates of the item's own clause (none without a clause).
const Vector<WherePredicate>& own_predicates(const ItemInput& item) {
  return item.where_clause.predicates;
}

// The printed name of a type parameter or of a type predicate on a bare
// identifier, by its position (so a raw `r#T` is not `T`).
using NameAt = StringView (*)(const ItemInput& item, std::uint32_t position);

StringView parameter_name(const ItemInput& item, std::uint32_t position) {
  return (*item.tokens)[item.generics.params[position].name.begin].text;
}

StringView predicate_name(const ItemInput& item, std::uint32_t position) {
  return (*item.tokens)[own_predicates(item)[position].bare_ident].text;
}

// Sorts positions by name byte by byte, keeping the order of equal names: a
// merge sort, so that an item with thousands of parameters stays fast.
void sort_by_name(Vector<std::uint32_t>& positions, const ItemInput& item, NameAt name_at) {
  Vector<std::uint32_t> scratch(positions.size());
  for (std::size_t width = 1; width < positions.size(); width *= 2) {
    for (std::size_t begin = 0; begin < positions.size(); begin += 2 * width) {
      const std::size_t middle = begin + width < positions.size() ? begin + width : positions.size();
      const std::size_t end = middle + width < positions.size() ? middle + width : positions.size();
      std::size_t left = begin, right = middle, out = begin;
      while (left < middle && right < end) {
        const bool right_first =
            name_at(item, positions[right]) < name_at(item, positions[left]);
        scratch[out++] = right_first ? positions[right++] : positions[left++];
      }
      while (left < middle) scratch[out++] = positions[left++];
      while (right < end) scratch[out++] = positions[right++];
    }
    positions.swap(scratch);
  }
}

bool is_extended(const GeneratedWhereClause& clause, std::size_t predicate) {
  for (std::uint32_t extended : clause.extended) {
    if (extended == predicate) return true;
  }
  return false;
}

void append_display_bound(TokenStream& out) {
  static constexpr StringView kDisplayPath[] = {"core", "fmt", "Display"};
  append_path(out, kDisplayPath, 3);
}

}  // namespace

GeneratedWhereClause generate_where_clause(const ItemInput& item) {
  const Vector<WherePredicate>& own = own_predicates(item);
  const Vector<GenericParam>& params = item.generics.params;
  GeneratedWhereClause clause;
  clause.item = &item;

  Vector<std::uint32_t> parameters;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].kind != GenericParamKind::Type || params[i].name.empty()) continue;
    parameters.push_back(static_cast<std::uint32_t>(i));
  }
  Vector<std::uint32_t> predicates;
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (own[i].kind != PredicateKind::Type || own[i].bare_ident == kNone) continue;
    predicates.push_back(static_cast<std::uint32_t>(i));
  }
  sort_by_name(parameters, item, parameter_name);
  sort_by_name(predicates, item, predicate_name);

  // Both lists in name order: each parameter meets the predicates on its
  // name in one walk.
  std::size_t p = 0;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const StringView name = parameter_name(item, parameters[i]);
    // Of two parameters with one name the later one decides.
    if (i + 1 < parameters.size() && parameter_name(item, parameters[i + 1]) == name) continue;
    const GenericParam& param = params[parameters[i]];
    while (p < predicates.size() && predicate_name(item, predicates[p]) < name) ++p;
    // The predicates on this name are those from `p` to `end`.
    std::size_t end = p;
    bool bounded = has_trait_bound(param.bounds);
    while (end < predicates.size() && predicate_name(item, predicates[end]) == name) {
      bounded = bounded || has_trait_bound(own[predicates[end]].bounds);
      ++end;
    }
    if (bounded) continue;
    if (end > p) {
      clause.extended.push_back(predicates[p]);
    } else {
      clause.added.push_back(param.name.begin);
    }
  }
  return clause;
}

void append_where_clause(const GeneratedWhereClause& clause, TokenStream& out) {
  const ItemInput& item = *clause.item;
  const TokenStream& src = *item.tokens;
  const Vector<WherePredicate>& own = own_predicates(item);
  if (own.empty() && clause.added.empty()) return;
  if (item.where_clause.where_keyword != kNone) {
    out.append_tree(src, item.where_clause.where_keyword);
  } else {
    out.ident("where");
  }
  for (std::size_t i = 0; i < own.size(); ++i) {
    const WherePredicate& predicate = own[i];
    out.append_range(src, predicate.tokens.begin, predicate.tokens.end);
    if (is_extended(clause, i)) {
      // The item's last token was joint with whatever followed it there
      // (`T:;` lexes a joint `:`); before the added `::core` it would glue
      // into `::` and break the clause.
      if (!predicate.tokens.empty() && out.back().kind == TokenKind::Punct) {
        out.set_spacing(out.size() - 1, Spacing::Alone);
      }
      if (!predicate.bounds.bounds.empty() && !predicate.bounds.trailing_plus) out.punct('+');
      append_display_bound(out);
    }
    if (predicate.comma != kNone) {
      out.append_tree(src, predicate.comma);
    } else if (!clause.added.empty()) {
      out.punct(',');
    }
  }
  for (std::size_t i = 0; i < clause.added.size(); ++i) {
    if (i > 0) out.punct(',');
    const Token& name = src[clause.added[i]];
    out.ident(name.text, name.span);
    out.punct(':');
    append_display_bound(out);
  }
}

}  // namespace tellwise
