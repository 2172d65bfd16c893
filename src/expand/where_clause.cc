#include "expand/where_clause.h"

#include <string_view>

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
const std::vector<WherePredicate>& own_predicates(const ItemInput& item) {
  static const std::vector<WherePredicate> none;
  return item.where_clause ? item.where_clause->predicates : none;
}

// The first of the item's own type predicates on the bare identifier `name`
// (compared as printed, so a raw `r#T` is not `T`), or -1.
long first_predicate_on(const TokenStream& tokens,
                        const std::vector<WherePredicate>& predicates,
                        std::string_view name) {
  for (std::size_t i = 0; i < predicates.size(); ++i) {
    const WherePredicate& p = predicates[i];
    if (p.kind == PredicateKind::Type && p.bare_ident != kNone &&
        tokens[p.bare_ident].text == name) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

// Whether any of the item's own type predicates on `name` has a trait bound.
bool bounded_in_clause(const TokenStream& tokens,
                       const std::vector<WherePredicate>& predicates,
                       std::string_view name) {
  for (const WherePredicate& p : predicates) {
    if (p.kind == PredicateKind::Type && p.bare_ident != kNone &&
        tokens[p.bare_ident].text == name && has_trait_bound(p.bounds)) {
      return true;
    }
  }
  return false;
}

// The type parameters, one per name (a later namesake wins), ordered by
// name byte by byte so that the added predicates do not follow the order
// of declaration.
std::vector<const GenericParam*> type_parameters_by_name(const ItemInput& item) {
  const TokenStream& tokens = *item.tokens;
  std::vector<const GenericParam*> sorted;
  for (const GenericParam& param : item.generics.params) {
    if (param.kind != GenericParamKind::Type || param.name.empty()) continue;
    const std::string_view name = tokens[param.name.begin].text;
    bool replaced = false;
    for (const GenericParam*& seen : sorted) {
      if (name == tokens[seen->name.begin].text) {
        seen = &param;
        replaced = true;
      }
    }
    if (replaced) continue;
    sorted.push_back(&param);
    for (std::size_t i = sorted.size() - 1;
         i > 0 && name < std::string_view(tokens[sorted[i - 1]->name.begin].text); --i) {
      const GenericParam* later = sorted[i - 1];
      sorted[i - 1] = sorted[i];
      sorted[i] = later;
    }
  }
  return sorted;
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
  const std::vector<WherePredicate>& own = own_predicates(item);
  GeneratedWhereClause clause;
  clause.item = &item;
  for (const GenericParam* param : type_parameters_by_name(item)) {
    const std::string_view name = tokens[param->name.begin].text;
    if (has_trait_bound(param->bounds) || bounded_in_clause(tokens, own, name)) continue;
    const long first = first_predicate_on(tokens, own, name);
    if (first < 0) {
      clause.added.push_back(param->name.begin);
      continue;
    }
    clause.extended.push_back(static_cast<std::uint32_t>(first));
  }
  return clause;
}

void append_where_clause(const GeneratedWhereClause& clause, TokenStream& out) {
  const ItemInput& item = *clause.item;
  const TokenStream& src = *item.tokens;
  const std::vector<WherePredicate>& own = own_predicates(item);
  if (own.empty() && clause.added.empty()) return;
  if (item.where_clause) {
    out.append_tree(src, item.where_clause->where_keyword);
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
