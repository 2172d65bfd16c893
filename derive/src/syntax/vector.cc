/*
 * Manages the raw storage under Vector, knowing records only as a size in bytes and running no
 * constructors or destructors. Growth moves records by memcpy and frees the old buffer, so
 * pointers into it do not survive a call that grows.
 */
#include "syntax/vector.h"

#include <cstring>

namespace tellwise {

RecordBuffer::RecordBuffer(RecordBuffer&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = other.capacity_ = 0;
}

RecordBuffer::~RecordBuffer() { ::operator delete(data_); }

// Through operator new, as every allocation of the core, so that running out
// of memory is one exception (std::bad_alloc) whatever allocates.
void RecordBuffer::reserve_records(std::size_t wanted, std::size_t record_size) {
  if (wanted <= capacity_) return;
  // Widened before doubling, so a large 32-bit capacity cannot wrap. Capacities grow 4, 8, 16,
  // unless more is wanted at once.
  std::size_t records = std::size_t{capacity_} * 2;
  if (records < wanted) records = wanted;
  if (records < 4) records = 4;
  if (records > UINT32_MAX || records > SIZE_MAX / record_size) throw std::bad_alloc();
  // Allocated before any member changes, so a throw leaves the array as it was.
  void* grown = ::operator new(records * record_size);
  if (data_ != nullptr) {
    if (size_ != 0) std::memcpy(grown, data_, size_ * record_size);
    ::operator delete(data_);
  }
  data_ = grown;
  capacity_ = static_cast<std::uint32_t>(records);
}

const void* RecordBuffer::grow_following(const void* record, std::size_t record_size) {
  // Compared as addresses: `record` need not point into the buffer at all.
  const auto begin = reinterpret_cast<std::uintptr_t>(data_);
  const auto at = reinterpret_cast<std::uintptr_t>(record);
  // Worked out before growing, while the old buffer still exists; afterwards only the offset `at -
  // begin` is used to find the record again.
  const bool inside = data_ != nullptr && at >= begin && at < begin + size_ * record_size;
  reserve_records(std::size_t{size_} + 1, record_size);
  return inside ? static_cast<const char*>(data_) + (at - begin) : record;
}

void* RecordBuffer::room_for_one(std::size_t record_size) {
  if (size_ == capacity_) reserve_records(std::size_t{size_} + 1, record_size);
  return static_cast<char*>(data_) + size_ * record_size;
}

void RecordBuffer::take_records(RecordBuffer& other, std::size_t record_size) {
  // Also keeps memcpy from being given the null buffer of an array that never grew.
  if (other.size_ == 0) return;
  reserve_records(std::size_t{size_} + other.size_, record_size);
  std::memcpy(static_cast<char*>(data_) + size_ * record_size, other.data_,
              other.size_ * record_size);
  size_ += other.size_;
  // The bytes now belong to this buffer, so dropping the count keeps `other` from destroying the
  // same records again. It keeps its own allocation.
  other.size_ = 0;
}

void RecordBuffer::swap(RecordBuffer& other) noexcept {
  tellwise::swap(data_, other.data_);
  tellwise::swap(size_, other.size_);
  tellwise::swap(capacity_, other.capacity_);
}

}  // namespace tellwise
