// Failures of an expansion.
//
// An expansion error is a value: one or more messages, each with a start and
// an end span. Functions that can fail return Result<T> and callers pass the
// first error up unchanged. A panic (Panic) is an exception caught only at the
// C entry, which hands its message to the bridge.
#pragma once

#include "syntax/move.h"
#include "syntax/strings.h"
#include "syntax/vector.h"

#include "syntax/token.h"

namespace tellwise {

struct ErrorMessage {
  String text;
  SpanId start = kCallSite;
  SpanId end = kCallSite;
};
TELLWISE_RELOCATABLE(ErrorMessage);

struct Error {
  Vector<ErrorMessage> messages;
  // Mistakes that a text shows by itself (an unreadable placeholder, a
  // reference to no field, ...), as the steps that find them mark them: the
  // text's names are then still bound, so that their mistakes are reported
  // beside its own.
  bool in_texts = false;

  Error() = default;
  explicit Error(Vector<ErrorMessage> list);
  Error(Error&& other) noexcept;
  Error& operator=(Error&& other) noexcept;
  // Not copied: an error is passed up by moving it.
  Error(const Error& other) = delete;
  Error& operator=(const Error& other) = delete;
  ~Error();

  // One message at one span.
  static Error at(SpanId span, String text);
  // The same for a fixed text, which the failure site then need not make
  // into a String of its own.
  static Error at(SpanId span, const char* text);
  // One message for a syntax node: from the span of its first token tree to
  // the span of its last (a group's Close record carries the group's span).
  // A node that renders as nothing gets the call-site span twice.
  static Error spanned(const TokenStream& tokens, Range node, String text);
  static Error spanned(const TokenStream& tokens, Range node, const char* text);
};

// A value or an error; value() is meaningful only when ok(), error() only
// when not. Held as a flag beside a plain value and an Error, for small
// default-constructible values (a flag, an index). Steps that make a large
// value fill an out-parameter and return a Result<void>.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(tellwise::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error&& error) : failed_(true), error_(tellwise::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return !failed_; }
  T& value() { return value_; }
  const T& value() const { return value_; }
  Error& error() { return error_; }
  const Error& error() const { return error_; }

 private:
  bool failed_ = false;
  T value_{};
  Error error_;
};

// A step that makes no value: success (`return {};`), or its first error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error&& error) : failed_(true), error_(tellwise::move(error)) {}  // NOLINT: implicit on purpose

  bool ok() const { return !failed_; }
  Error& error() { return error_; }
  const Error& error() const { return error_; }

 private:
  bool failed_ = false;
  Error error_;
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

// Internal assertions: a fault of the core, never a mistake of the input.
// Caught only at the C entry (and by the tools), never across the C
// boundary.
struct Panic {
  String message;
};

}  // namespace tellwise
