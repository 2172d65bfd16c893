// Failures of an expansion.
//
// An expansion error is a value: one or more messages, each with a start and
// an end span. Functions that can fail return Result<T> and callers pass the
// first error up unchanged. A panic (Panic) is an exception caught only at the
// C entry, which hands its message to the bridge.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "syntax/token.h"

namespace tellwise {

struct ErrorMessage {
  std::string text;
  SpanId start = kCallSite;
  SpanId end = kCallSite;
};

struct Error {
  std::vector<ErrorMessage> messages;
  // Mistakes in the texts alone (a reference to no field, ...): the item
  // itself is sound, so the entry still gives it a Display impl beside the
  // errors, and the uses of that impl raise no errors of their own.
  bool in_texts = false;

  // One message at one span.
  static Error at(SpanId span, std::string text) {
    return Error{{ErrorMessage{std::move(text), span, span}}};
  }
  // One message for a syntax node: from the span of its first token tree to
  // the span of its last (a group's Close record carries the group's span).
  // A node that renders as nothing gets the call-site span twice.
  static Error spanned(const TokenStream& tokens, Range node, std::string text) {
    if (node.empty() || node.end > tokens.size()) return at(kCallSite, std::move(text));
    return Error{{ErrorMessage{std::move(text), tokens[node.begin].span,
                               tokens[node.end - 1].span}}};
  }
};

// A value or an error; error() is meaningful only when !ok(). Held as an
// optional and an Error rather than a std::variant: every unit of the core
// instantiates Result for several types, and <variant>'s machinery made
// about a tenth of the core's compile time, paid by every clean build.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return value_.has_value(); }
  T& value() { return value_.value(); }
  const T& value() const { return value_.value(); }
  Error& error() { return error_; }
  const Error& error() const { return error_; }

 private:
  std::optional<T> value_;
  Error error_;
};

// A step that makes no value: success (`return {};`), or its first error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return !error_.has_value(); }
  Error& error() { return *error_; }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

// Runs one step that makes no value and returns its error from the
// enclosing function when it fails.
#define TELLWISE_TRY(step)                                             \
  do {                                                                 \
    if (::tellwise::Result<void> tellwise_status_ = (step);            \
        !tellwise_status_.ok()) {                                      \
      return tellwise_status_;                                         \
    }                                                                  \
  } while (false)

// The attribute reader's failures, and internal assertions. Caught only at
// the C entry (and by the tools), never across the C boundary.
struct Panic {
  std::string message;
};

}  // namespace tellwise
