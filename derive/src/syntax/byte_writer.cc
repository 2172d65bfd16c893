/*
 * Keeps the String longer than the text written and tracks the write position by raw pointer, so
 * each resize must rebuild the pointers from an offset.
 */
#include "syntax/byte_writer.h"

namespace tellwise {

ByteWriter::ByteWriter(String& out, std::size_t estimate) : out_(out) {
  const std::size_t start = out.size();
  out.resize(start + estimate);
  base_ = out.data();
  p_ = base_ + start;
  limit_ = base_ + out.size();
}

void ByteWriter::grow(std::size_t n) {
  const std::size_t written = offset();
  const std::size_t size = out_.size();
  // Size 100, 90 written, n 150: 240 beats 200.
  out_.resize(written + n > 2 * size ? written + n : 2 * size);
  base_ = out_.data();
  p_ = base_ + written;
  limit_ = base_ + out_.size();
}

void ByteWriter::finish() { out_.resize(offset()); }

}  // namespace tellwise
