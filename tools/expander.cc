/*
 * Turns Rust source text into generated code, diagnostics and a status. `run_expander` calls
 * `expand_source`, which lexes the text, collects the items and runs the derive on each in turn,
 * then formats the results. A failure to lex or to delimit an item ends the run before any derive,
 * while an exception thrown by one derive is recorded in its item and the others still run. Tokens
 * carry span ids that index the expansion's one span table, so positions must be looked up there.
 */
#include "expander.h"

#include <exception>
#include <new>

#include "item_finder.h"
#include "lib.h"
#include "syntax/error.h"
#include "syntax/literal.h"
#include "text/printer.h"

namespace tellwise {

namespace {

// Where span `id` points; the call site and the mixed site point at the
// derive invocation.
SourceSpan locate(const SpanTable& spans, SpanId id, SpanId call_site) {
  return spans[id == kCallSite || id == kMixedSite ? call_site : id];
}

std::string location_text(SourceLocation at) {
  return std::to_string(at.line) + ":" + std::to_string(at.column);
}

// `12:1 enum Kind: `, which starts every message about an item: in a file of
// many items a panic has no range of its own to tell which one failed.
std::string item_prefix(const ExpandedItem& item) {
  return location_text(item.start) + " " + item.keyword + " " + item.name + ": ";
}

// The default `Tokens` outcome stands unless the output reads as compile errors or something is
// thrown. Each handler empties the output, so a failed item prints no code, just its name line.
void run_derive(ExpandedItem& item, const SpanTable& spans, SpanId call_site) {
  try {
    item.output = derive_error(item.input);
    if (std::optional<std::vector<CompileErrorCall>> calls =
            compile_error_calls(item.output)) {
      item.outcome = Outcome::CompileError;
      for (const CompileErrorCall& call : *calls) {
        const SourceSpan start = locate(spans, call.start, call_site);
        const SourceSpan end = locate(spans, call.end, call_site);
        // One range from two spans: it runs from the start of the `compile_error` name to the end
        // of the opening brace's span.
        item.errors.push_back(Diagnostic{call.message, SourceSpan{start.start, end.end}});
      }
    }
  } catch (const Panic& panic) {
    item.outcome = Outcome::Panic;
    item.output = TokenStream();
    item.panic_message = panic.message.to<std::string>();
  } catch (const std::exception& e) {
    item.outcome = Outcome::Internal;
    item.output = TokenStream();
    item.panic_message = e.what();
  } catch (...) {
    item.outcome = Outcome::Internal;
    item.output = TokenStream();
    item.panic_message = "unknown exception";
  }
}

}  // namespace

std::optional<std::vector<CompileErrorCall>> compile_error_calls(const TokenStream& ts) {
  std::vector<CompileErrorCall> calls;
  // A call takes five records, `i` to `i + 4`. Requiring the brace's partner at `i + 4` ensures
  // that the literal is alone in its group.
  std::size_t i = 0;
  while (i < ts.size()) {
    // `compile_error ! { "message" }`, all of them first; what follows
    // them stands in for the output (a Display impl that writes nothing).
    if (i + 5 > ts.size() || !ts[i].is_ident("compile_error") || !ts[i + 1].is_punct('!') ||
        !ts[i + 2].is_open(Delimiter::Brace) || ts[i + 3].kind != TokenKind::Literal ||
        ts[i + 2].partner != i + 4) {
      break;
    }
    String message;
    // On failure `i` still points at `compile_error`, which the `#` test below rejects, so the
    // whole output counts as ordinary tokens.
    if (!string_literal_value(ts[i + 3].text, message)) break;
    calls.push_back(CompileErrorCall{message.to<std::string>(), ts[i].span, ts[i + 2].span});
    i += 5;
  }
  // Anything after the calls must be the stand-in: `#[...] const _ ...`.
  if (i < ts.size() && (i + 2 >= ts.size() || !ts[i].is_punct('#') ||
                        !ts[i + 1].is_open(Delimiter::Bracket) ||
                        !ts[ts.next(i + 1)].is_ident("const"))) {
    return std::nullopt;
  }
  // Reached without calls when the output is empty or opens with `#[...] const`; both are plain
  // generated code.
  if (calls.empty()) return std::nullopt;
  return calls;
}

Expansion expand_source(std::string_view source, const ExpanderOptions& options) {
  Expansion expansion;
  LexResult lexed = lex(source, expansion.spans);
  if (lexed.error) {
    expansion.failure = std::move(lexed.error);
    return expansion;
  }
  std::vector<FoundItem> found;
  if (std::optional<FindError> e = find_items(lexed.tokens, options.all, found)) {
    // Items found before the failing one are dropped with `found`, so none of them is expanded.
    expansion.failure = LexError{e->message, expansion.spans[e->at].start};
    return expansion;
  }
  for (FoundItem& f : found) {
    ExpandedItem item;
    item.name = f.name;
    item.keyword = f.keyword;
    item.start = expansion.spans[f.start].start;
    item.input = std::move(f.input);
    run_derive(item, expansion.spans, f.call_site);
    expansion.items.push_back(std::move(item));
  }
  return expansion;
}

ExpanderReport run_expander(std::string_view source, const ExpanderOptions& options) {
  ExpanderReport report;
  try {
    const Expansion expansion = expand_source(source, options);
    if (expansion.failure) {
      report.err = "error: " + expansion.failure->message + "\n --> " +
                   location_text(expansion.failure->at) + "\n";
      report.status = 2;
      return report;
    }
    for (const ExpandedItem& item : expansion.items) {
      if (!report.out.empty()) report.out += "\n";
      report.out += "// " + item.name + "\n";
      report.out += print(item.output);
      switch (item.outcome) {
        case Outcome::Tokens:
          break;
        case Outcome::CompileError:
          for (const Diagnostic& d : item.errors) {
            report.err += item_prefix(item) + "error: " + d.message + "\n --> " +
                          location_text(d.range.start) + "-" + location_text(d.range.end) +
                          "\n";
          }
          // Raises 0 to 1 but keeps a 3 left by an earlier item.
          if (report.status < 1) report.status = 1;
          break;
        case Outcome::Panic:
          report.err += item_prefix(item) + "panic: " + item.panic_message + "\n";
          if (report.status < 1) report.status = 1;
          break;
        case Outcome::Internal:
          report.err += item_prefix(item) + "internal error: " + item.panic_message + "\n";
          // Replaces a 1 from earlier items; the loop goes on, so later items are still reported.
          report.status = 3;
          break;
      }
    }
  } catch (const std::bad_alloc&) {
    // Starting afresh discards the code and messages gathered so far, leaving `out` empty.
    report = ExpanderReport{};
    report.err = "internal error: out of memory\n";
    report.status = 3;
  } catch (const std::exception& e) {
    report = ExpanderReport{};
    report.err = std::string("internal error: ") + e.what() + "\n";
    report.status = 3;
  } catch (...) {
    report = ExpanderReport{};
    report.err = "internal error\n";
    report.status = 3;
  }
  return report;
}

}  // namespace tellwise
