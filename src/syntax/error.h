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
#include <variant>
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

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error error) : v_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  Error& error() { return std::get<1>(v_); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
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

// The attribute reader's failures, and internal assertions. Caught only at
// the C entry (and by the tools), never across the C boundary.
struct Panic {
  std::string message;
};

}  // namespace tellwise
