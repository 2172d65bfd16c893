// Where lexed spans point in the source text. Ids 0 and 1 are the call site
// and the mixed site; every token the lexer makes gets an id of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "syntax/token.h"

namespace tellwise {

struct SourceLocation {
  std::uint32_t line = 0;    // 1-based
  std::uint32_t column = 0;  // 1-based, in characters
};

struct SourceSpan {
  SourceLocation start;
  SourceLocation end;  // just past the token
};

class SpanTable {
 public:
  SpanTable() : spans_(2) {}
  SpanId add(SourceSpan span) {
    spans_.push_back(span);
    return SpanId{static_cast<std::uint32_t>(spans_.size() - 1)};
  }
  const SourceSpan& operator[](SpanId span) const {
    return spans_[span.id() < spans_.size() ? span.id() : 0];
  }
  std::size_t size() const { return spans_.size(); }

 private:
  std::vector<SourceSpan> spans_;
};

}  // namespace tellwise
