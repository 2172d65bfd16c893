#include "expand/where_clause.h"

#include <utility>

#include "expand/prelude.h"

namespace tellwise {

namespace {

// A type parameter as the clause sees it: its name token and inline bounds.
struct TypeParameter {
  Token ident;
  std::vector<Bound> bounds;  // ranges of the item's stream
};

// The trait bounds found for each type parameter, keyed by the identifier's
// printed text and ordered byte by byte.
struct BoundEntry {
  Token ident;
  std::vector<Bound> trait_bounds;
};
using BoundMap = std::map<std::string, BoundEntry>;

void index_predicate(GeneratedWhereClause& clause, std::size_t index) {
  const ClausePredicate& predicate = clause.predicates[index];
  if (predicate.kind != PredicateKind::Type || predicate.bare_ident.empty()) {
    return;
  }
  clause.first_by_ident.emplace(predicate.bare_ident, index);  // first wins
}

ClausePredicate copy_predicate(const TokenStream& tokens,
                               const WherePredicate& written) {
  ClausePredicate predicate;
  predicate.kind = written.kind;
  predicate.source = written.tokens;
  predicate.bounds = written.bounds.bounds;
  predicate.bound_count = written.bounds.bounds.size();
  predicate.trailing_plus = written.bounds.trailing_plus;
  if (written.kind == PredicateKind::Type && written.bare_ident != kNone) {
    predicate.bare_ident = tokens[written.bare_ident].text;
  }
  predicate.comma = written.comma;
  return predicate;
}

bool ends_with_comma(const ClausePredicate& predicate) {
  return predicate.comma != kNone || predicate.new_comma;
}

void append_trait_bounds(const std::vector<Bound>& bounds,
                         std::vector<Bound>& into) {
  for (const Bound& bound : bounds) {
    if (bound.kind == BoundKind::Trait) into.push_back(bound);
  }
}

std::vector<TypeParameter> type_parameters(const TokenStream& tokens,
                                           const Generics& generics) {
  std::vector<TypeParameter> parameters;
  for (const GenericParam& param : generics.params) {
    if (param.kind != GenericParamKind::Type || param.name.empty()) continue;
    parameters.push_back(
        TypeParameter{tokens[param.name.begin], param.bounds.bounds});
  }
  return parameters;
}

GeneratedWhereClause new_empty_where_clause(const TokenStream& tokens) {
  GeneratedWhereClause clause;
  clause.source = &tokens;
  return clause;
}

ClausePredicate new_empty_where_type_predicate(const Token& ident) {
  ClausePredicate predicate;
  predicate.kind = PredicateKind::Type;
  predicate.bare_ident = ident.text;
  predicate.added.ident(ident.text, ident.span);
  predicate.added.punct(':');
  return predicate;
}

void append_where_clause_type_predicate(GeneratedWhereClause& clause,
                                        ClausePredicate predicate) {
  if (!clause.predicates.empty() &&
      !ends_with_comma(clause.predicates.back())) {
    clause.predicates.back().new_comma = true;
  }
  clause.predicates.push_back(std::move(predicate));
  index_predicate(clause, clause.predicates.size() - 1);
}

BoundMap extract_trait_constraints_from_source(
    const GeneratedWhereClause& clause,
    const std::vector<TypeParameter>& parameters) {
  BoundMap map;
  for (const TypeParameter& parameter : parameters) {
    BoundEntry entry{parameter.ident, {}};
    append_trait_bounds(parameter.bounds, entry.trait_bounds);
    map[parameter.ident.text] = std::move(entry);  // a later namesake wins
  }
  for (const ClausePredicate& predicate : clause.predicates) {
    if (predicate.kind != PredicateKind::Type || predicate.bare_ident.empty()) {
      continue;
    }
    auto found = map.find(predicate.bare_ident);
    if (found == map.end()) continue;
    append_trait_bounds(predicate.bounds, found->second.trait_bounds);
  }
  return map;
}

void add_display_constraint_to_type_predicate(ClausePredicate& predicate) {
  if (predicate.bound_count > 0 && !predicate.trailing_plus) {
    predicate.added.punct('+');
  }
  predicate.added.append(join_paths({"core", "fmt", "Display"}));
  ++predicate.bound_count;
  predicate.trailing_plus = false;
}

void ensure_display_in_where_clause_for_type(GeneratedWhereClause& clause,
                                             const Token& ident) {
  auto found = clause.first_by_ident.find(ident.text);
  if (found != clause.first_by_ident.end()) {
    add_display_constraint_to_type_predicate(clause.predicates[found->second]);
    return;
  }
  ClausePredicate predicate = new_empty_where_type_predicate(ident);
  add_display_constraint_to_type_predicate(predicate);
  append_where_clause_type_predicate(clause, std::move(predicate));
}

void ensure_where_clause_has_display_for_all_unconstrained_members(
    GeneratedWhereClause& clause,
    const std::vector<TypeParameter>& parameters) {
  const BoundMap map =
      extract_trait_constraints_from_source(clause, parameters);
  for (const auto& [name, entry] : map) {
    if (entry.trait_bounds.empty()) {
      ensure_display_in_where_clause_for_type(clause, entry.ident);
    }
  }
}

}  // namespace

GeneratedWhereClause generate_where_clause(const ItemInput& item) {
  const TokenStream& tokens = *item.tokens;
  const std::optional<WhereClause>& own = item.where_clause;
  GeneratedWhereClause clause = new_empty_where_clause(tokens);
  if (own) {
    clause.where_keyword = own->where_keyword;
    clause.predicates.reserve(own->predicates.size());
    for (const WherePredicate& written : own->predicates) {
      clause.predicates.push_back(copy_predicate(tokens, written));
      index_predicate(clause, clause.predicates.size() - 1);
    }
  }
  ensure_where_clause_has_display_for_all_unconstrained_members(
      clause, type_parameters(tokens, item.generics));
  return clause;
}

void append_where_clause(const GeneratedWhereClause& clause, TokenStream& out) {
  if (clause.predicates.empty()) return;
  if (clause.where_keyword != kNone) {
    out.append_tree(*clause.source, clause.where_keyword);
  } else {
    out.ident("where");
  }
  for (const ClausePredicate& predicate : clause.predicates) {
    out.append_range(*clause.source, predicate.source.begin,
                     predicate.source.end);
    if (!predicate.source.empty() && !predicate.added.empty()) {
      // The item's last token was joint with whatever followed it there
      // (`T:;` lexes a joint `:`); before the added `::core` it would glue
      // into `::` and break the clause.
      if (out.back().kind == TokenKind::Punct) out.set_spacing(out.size() - 1, Spacing::Alone);
    }
    out.append(predicate.added);
    if (predicate.comma != kNone) {
      out.append_tree(*clause.source, predicate.comma);
    } else if (predicate.new_comma) {
      out.punct(',');
    }
  }
}

}  // namespace tellwise
