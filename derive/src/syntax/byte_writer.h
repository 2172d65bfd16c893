// Bytes appended to a String, written at a pointer that cannot pass its end:
// each write first asks for the room it needs, which grows the String
// geometrically when it is short, and a write that ends past its room is an
// internal error. The wire encoder writes an answer through it, and
// write_text the call-site text inside it.
#pragma once

#include <cstddef>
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

  // For a record written field by field in one go: room for at most `n`
  // bytes at the pointer returned, and then wrote_to() just past the last
  // byte written there.
  TELLWISE_ALWAYS_INLINE char* room_for(std::size_t n) {
    room(n);
    return p_;
  }
  TELLWISE_ALWAYS_INLINE void wrote_to(char* end) {
    TELLWISE_ASSERT(end <= limit_);
    p_ = end;
  }

  // For a loop of many small writes, which keeps the place it writes at and
  // the end of the room in locals of its own and checks the room before
  // each write: limit() is the end of the room, and room_at(p, n), with `p`
  // where the loop has written up to, makes `n` bytes of room and returns
  // where they go (limit() has then moved).
  char* limit() const { return limit_; }
  char* room_at(char* p, std::size_t n) {
    wrote_to(p);
    return room_for(n);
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
