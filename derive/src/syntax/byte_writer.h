// Bytes appended to a String through a pointer that cannot pass its end:
// every write makes sure of its own room first, growing the String
// geometrically when the room is short, so that no write lands past the end
// whatever it writes. The wire encoder writes an answer through it, and
// write_text the call-site text inside it.
#pragma once

#include <cstddef>
#include <cstring>
#include "portable.h"
#include "syntax/strings.h"

#include "syntax/invariant.h"

namespace tellwise {

class ByteWriter {
 public:
  // Writes after the text `out` holds, with room for `estimate` bytes made
  // at once.
  ByteWriter(String& out, std::size_t estimate);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  TELLWISE_ALWAYS_INLINE void put(char c) {
    room(1);
    *p_++ = c;
  }
  TELLWISE_ALWAYS_INLINE void put(char c, char then) {
    room(2);
    p_[0] = c;
    p_[1] = then;
    p_ += 2;
  }
  // `text`, then the byte `then`.
  TELLWISE_ALWAYS_INLINE void put(const String& text, char then) {
    const std::size_t size = text.size();
    room(size + 1);
    std::memcpy(p_, text.data(), size);
    p_[size] = then;
    p_ += size + 1;
  }

  // For a record written field by field in one go: room for at most `n`
  // bytes at the pointer returned, and then wrote_to() just past the last
  // byte written there.
  char* room_for(std::size_t n) {
    room(n);
    return p_;
  }
  void wrote_to(char* end) {
    TELLWISE_ASSERT(end >= p_ && end <= limit_);
    p_ = end;
  }

  // Where the next byte goes, as an offset into `out`, and the byte at an
  // offset already written: for a length that is known only once what it
  // counts is written.
  std::size_t offset() const { return static_cast<std::size_t>(p_ - base_); }
  char* at(std::size_t offset) { return base_ + offset; }

  // Cuts `out` to the text it held and what is written.
  void finish();

 private:
  TELLWISE_ALWAYS_INLINE void room(std::size_t n) {
    if (static_cast<std::size_t>(limit_ - p_) < n) grow(n);
  }
  // Makes room for `n` more bytes at `p_`, keeping what is written.
  void grow(std::size_t n);

  String& out_;
  char* base_;   // out_'s first byte
  char* p_;      // where the next byte goes
  char* limit_;  // the end of out_'s bytes
};

}  // namespace tellwise
