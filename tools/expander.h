// The expander behind `tellwise-expand`: lexes Rust source text, finds the
// items that derive `Display`, runs the derive on each as the compiler would
// and reports the results as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/lexer.h"
#include "text/span_table.h"
#include "syntax/token.h"

namespace tellwise {

struct ExpanderOptions {
  bool all = false;  // every struct, enum and union, whatever it derives
};

enum class Outcome {
  Tokens,        // generated code
  CompileError,  // `compile_error!` calls, maybe with a stand-in impl
  Panic,         // the derive panicked
  Internal,      // any other exception: a fault of the system
};

struct Diagnostic {
  std::string message;
  SourceSpan range;
};

struct ExpandedItem {
  std::string name;
  std::string keyword;   // `struct`, `enum` or `union`
  SourceLocation start;  // where its definition starts
  TokenStream input;   // what the derive was handed
  Outcome outcome = Outcome::Tokens;
  TokenStream output;  // empty after a panic
  std::vector<Diagnostic> errors;  // the compile errors of the output
  std::string panic_message;
};

struct Expansion {
  SpanTable spans;
  std::vector<ExpandedItem> items;
  // Text that does not lex or an item that cannot be delimited.
  std::optional<LexError> failure;
};

Expansion expand_source(std::string_view source, const ExpanderOptions& options);

// The messages of an output made of `compile_error! { "..." }` calls, with
// their span ids, maybe followed by the stand-in for the output (a Display
// impl in an anonymous const); nullopt for any other output.
struct CompileErrorCall {
  std::string message;
  SpanId start;
  SpanId end;
};
std::optional<std::vector<CompileErrorCall>> compile_error_calls(const TokenStream& output);

struct ExpanderReport {
  std::string out;  // the generated code of every item
  std::string err;  // diagnostics
  int status = 0;   // 0 ok, 1 compile error or panic, 2 bad input, 3 internal
};

// Runs the whole expander on `source`; never throws.
ExpanderReport run_expander(std::string_view source, const ExpanderOptions& options);

}  // namespace tellwise
