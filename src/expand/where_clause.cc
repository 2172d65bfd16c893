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

// A type parameter or a type predicate on a bare identifier, by the
// identifier's printed text (so a raw `r#T` is not `T`) and its position.
struct Named {
  StringView name;
  std::uint32_t index;
};

// Sorts by name byte by byte, keeping the order of equal names: a merge
// sort, so that an item with thousands of parameters stays fast.
void sort_by_name(Vector<Named>& items) {
  Vector<Named> scratch(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t begin = 0; begin < items.size(); begin += 2 * width) {
      const std::size_t middle = begin + width < items.size() ? begin + width : items.size();
      const std::size_t end = middle + width < items.size() ? middle + width : items.size();
      std::size_t left = begin, right = middle, out = begin;
      while (left < middle && right < end) {
        scratch[out++] = items[right].name < items[left].name ? items[right++] : items[left++];
      }
      while (left < middle) scratch[out++] = items[left++];
      while (right < end) scratch[out++] = items[right++];
    }
    items.swap(scratch);
  }
}

bool is_extended(const GeneratedWhereClause& clause, std::size_t predicate) {
  for (std::uint32_t extended : clause.extended) {
    if (extended == predicate) return true;
  }
  return false;
}

void append_display_bound(TokenStream& out) {
  out.append(join_paths({"core", "fmt", "Display"}));
}

}  // namespace

GeneratedWhereClause generate_where_clause(const ItemInput& item) {
  const TokenStream& tokens = *item.tokens;
  const Vector<WherePredicate>& own = own_predicates(item);
  const Vector<GenericParam>& params = item.generics.params;
  GeneratedWhereClause clause;
  clause.item = &item;

  Vector<Named> parameters;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].kind != GenericParamKind::Type || params[i].name.empty()) continue;
    parameters.push_back(Named{tokens[params[i].name.begin].text, static_cast<std::uint32_t>(i)});
  }
  Vector<Named> predicates;
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (own[i].kind != PredicateKind::Type || own[i].bare_ident == kNone) continue;
    predicates.push_back(Named{tokens[own[i].bare_ident].text, static_cast<std::uint32_t>(i)});
  }
  sort_by_name(parameters);
  sort_by_name(predicates);

  // Both lists in name order: each parameter meets the predicates on its
  // name in one walk.
  std::size_t p = 0;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const StringView name = parameters[i].name;
    // Of two parameters with one name the later one decides.
    if (i + 1 < parameters.size() && parameters[i + 1].name == name) continue;
    const GenericParam& param = params[parameters[i].index];
    while (p < predicates.size() && predicates[p].name < name) ++p;
    const std::size_t first = p;
    bool bounded = has_trait_bound(param.bounds);
    for (std::size_t q = p; q < predicates.size() && predicates[q].name == name; ++q) {
      bounded = bounded || has_trait_bound(own[predicates[q].index].bounds);
    }
    if (bounded) continue;
    if (first < predicates.size() && predicates[first].name == name) {
      clause.extended.push_back(predicates[first].index);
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
