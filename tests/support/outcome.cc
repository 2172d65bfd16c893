/*
 * Runs the derive by one of two routes and reduces what comes back to a `Derived`, so that tests
 * compare a kind and its messages. `derive_tokens` calls `derive_error` directly and has to
 * recognise compile errors in the output tokens, while `derive_text` goes through `expand_source`,
 * which states an outcome for the item.
 */
#include "outcome.h"

#include <optional>
#include <utility>

#include "expander.h"
#include "lib.h"

namespace tellwise {
namespace support {

Derived derive_tokens(const TokenStream& input) {
  Derived outcome;
  try {
    outcome.tokens = derive_error(input);
  } catch (const Panic& panic) {
    outcome.kind = Kind::Panic;
    outcome.messages.push_back(panic.message.to<std::string>());
    return outcome;
  }
  // Compile errors come back as ordinary tokens, not as an exception, so only the output tells
  // them from generated code.
  if (std::optional<std::vector<CompileErrorCall>> calls = compile_error_calls(outcome.tokens)) {
    outcome.kind = Kind::CompileError;
    for (const CompileErrorCall& call : *calls) outcome.messages.push_back(call.message);
  } else {
    outcome.kind = Kind::Expanded;
  }
  return outcome;
}

Derived derive_text(std::string_view source) {
  Derived outcome;
  Expansion expansion =
      expand_source("#[derive(Display)]\n" + std::string(source), ExpanderOptions{});
  if (expansion.failure) {
    outcome.messages.push_back(expansion.failure->message);
    // `kind` keeps its default here, `DoesNotLex`.
    return outcome;
  }
  // A source with two derived items ends here as `Internal` with the message "2 items found", and
  // one with none says "0 items found".
  if (expansion.items.size() != 1) {
    outcome.kind = Kind::Internal;
    outcome.messages.push_back(std::to_string(expansion.items.size()) + " items found");
    return outcome;
  }
  ExpandedItem& item = expansion.items.front();
  outcome.tokens = std::move(item.output);
  switch (item.outcome) {
    case Outcome::Tokens:
      outcome.kind = Kind::Expanded;
      break;
    case Outcome::CompileError:
      outcome.kind = Kind::CompileError;
      for (const Diagnostic& d : item.errors) outcome.messages.push_back(d.message);
      break;
    case Outcome::Panic:
      outcome.kind = Kind::Panic;
      outcome.messages.push_back(item.panic_message);
      break;
    case Outcome::Internal:
      outcome.kind = Kind::Internal;
      outcome.messages.push_back(item.panic_message);
      break;
  }
  return outcome;
}

}  // namespace support
}  // namespace tellwise
