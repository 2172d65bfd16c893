#include "syntax/vector.h"

#include <cstring>

namespace tellwise {

// Through operator new, as every allocation of the core, so that running out
// of memory is one exception (std::bad_alloc) whatever allocates.
void* grow_records(void* data, std::size_t record_size, std::size_t used,
                   std::size_t wanted, std::uint32_t& capacity) {
  std::size_t records = std::size_t{capacity} * 2;
  if (records < wanted) records = wanted;
  if (records < 4) records = 4;
  if (records > UINT32_MAX || records > SIZE_MAX / record_size) throw std::bad_alloc();
  void* grown = ::operator new(records * record_size);
  if (data != nullptr) {
    if (used != 0) std::memcpy(grown, data, used * record_size);
    ::operator delete(data);
  }
  capacity = static_cast<std::uint32_t>(records);
  return grown;
}

void* grow_records_following(void* data, std::size_t record_size, std::size_t used,
                             std::uint32_t& capacity, const void*& record) {
  // Compared as addresses: `record` need not point into the buffer at all.
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const auto at = reinterpret_cast<std::uintptr_t>(record);
  const bool inside = data != nullptr && at >= begin && at < begin + used * record_size;
  void* const grown = grow_records(data, record_size, used, used + 1, capacity);
  if (inside) record = static_cast<const char*>(grown) + (at - begin);
  return grown;
}

void free_records(void* data) { ::operator delete(data); }

}  // namespace tellwise
