// The core's one container: a growable array of records.
//
// Not std::vector, for the build's sake (docs/core-build-cost.md). A Vector
// grows by copying its records' bytes to a larger buffer, which is safe only
// for a record that holds no pointer into itself: the record type must be
// relocatable (kRelocatable, syntax/move.h), or the array does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include "portable.h"
#include "syntax/move.h"

namespace tellwise {

// What a Vector does with its buffer whatever its records' type, written
// once for them all.
class RecordBuffer {
 protected:
  RecordBuffer() = default;
  // Takes the buffer of `other`, which is left empty.
  RecordBuffer(RecordBuffer&& other) noexcept;
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;
  // Frees the buffer; its records are already destroyed.
  ~RecordBuffer();

  // Makes room for at least `records` records of `record_size` bytes,
  // growing geometrically, so that many small appends stay linear.
  void reserve_records(std::size_t records, std::size_t record_size);
  // Makes room for one more record, and returns where `record` is then: its
  // place in the new buffer when it is one of the records in use, else
  // `record` itself.
  const void* grow_following(const void* record, std::size_t record_size);
  // Makes room for one more record and returns where it goes, after the
  // last one.
  void* room_for_one(std::size_t record_size);
  // Moves the records of `other`, another buffer, after the last one by
  // their bytes, and leaves `other` without records.
  void take_records(RecordBuffer& other, std::size_t record_size);
  void swap(RecordBuffer& other) noexcept;

  void* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

// Whether records of type T have nothing to destroy (indices, views): an
// array of them is dropped without a loop over them.
#if defined(__clang__) || defined(_MSC_VER)
#define TELLWISE_TRIVIALLY_DESTRUCTIBLE(T) __is_trivially_destructible(T)
#else
#define TELLWISE_TRIVIALLY_DESTRUCTIBLE(T) __has_trivial_destructor(T)
#endif

template <class T>
class Vector : private RecordBuffer {
  static_assert(kRelocatable<T>,
                "a Vector moves its records by their bytes: declare the record type "
                "TELLWISE_RELOCATABLE if it holds no pointer into itself");

 public:
  Vector() = default;
  // Each filling constructor delegates to the default one first, so that a
  // copy that throws half-way destroys what it made.
  Vector(std::initializer_list<T> records) : Vector() {
    reserve(records.size());
    for (const T& record : records) append_made(record);
  }
  explicit Vector(std::size_t size) : Vector() { resize(size); }
  Vector(std::size_t size, const T& value) : Vector() {
    reserve(size);
    while (size_ < size) append_made(value);
  }
  Vector(const Vector& other) : Vector() { append_copies(other); }
  Vector(Vector&& other) noexcept = default;
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      shrink(0);
      append_copies(other);
    }
    return *this;
  }
  // The records held before go with `taken`, which a move of the array
  // into itself gives back.
  Vector& operator=(Vector&& other) noexcept {
    Vector taken(tellwise::move(other));
    swap(taken);
    return *this;
  }
  ~Vector() {
    if constexpr (!TELLWISE_TRIVIALLY_DESTRUCTIBLE(T)) {
      while (size_ > 0) data()[--size_].~T();
    }
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T* data() { return static_cast<T*>(data_); }
  const T* data() const { return static_cast<const T*>(data_); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[size_ - 1]; }
  const T& back() const { return data()[size_ - 1]; }

  // Makes room for at least `records` records.
  void reserve(std::size_t records) { reserve_records(records, sizeof(T)); }
  // The record may be one of this array's own: growing moves it with the
  // others, and it is read from where it went.
  void push_back(const T& record) {
    const T* from = &record;
    if (size_ == capacity_) from = static_cast<const T*>(grow_following(from, sizeof(T)));
    new (data() + size_) T(*from);
    ++size_;
  }
  void push_back(T&& record) {
    T* from = &record;
    if (size_ == capacity_) {
      from = static_cast<T*>(const_cast<void*>(grow_following(from, sizeof(T))));
    }
    new (data() + size_) T(tellwise::move(*from));
    ++size_;
  }
  // Makes a default record after the last one: every token builder starts
  // from one and fills it in.
  TELLWISE_ALWAYS_INLINE T& emplace_back() {
    T* const made = new (room_for_one(sizeof(T))) T();
    ++size_;
    return *made;
  }
  // The new record is made before the array grows, so its arguments may
  // name records of this array.
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) {
      T made(tellwise::forward<Args>(args)...);
      reserve(size_ + 1);
      return append_made(tellwise::move(made));
    }
    return append_made(tellwise::forward<Args>(args)...);
  }
  void swap(Vector& other) noexcept { RecordBuffer::swap(other); }
  // Moves the records of `other`, another array, after the last one, as
  // growth moves them, and leaves `other` empty.
  void append_moved(Vector& other) { take_records(other, sizeof(T)); }
  void pop_back() { data()[--size_].~T(); }
  void clear() { shrink(0); }
  // Shortens the array, or lengthens it with default records.
  void resize(std::size_t size) {
    shrink(size);
    reserve(size);
    while (size_ < size) append_made();
  }

 private:
  // Makes a record in the room after the last one, which must be there.
  // The record counts only once made: one whose making throws is not
  // destroyed again with the others.
  template <class... Args>
  T& append_made(Args&&... args) {
    T* const made = new (data() + size_) T(tellwise::forward<Args>(args)...);
    ++size_;
    return *made;
  }
  // Destroys the records from `size` on, the last first.
  void shrink(std::size_t size) {
    while (size_ > size) data()[--size_].~T();
  }
  void append_copies(const Vector& other) {
    reserve(size_ + other.size_);
    for (std::size_t i = 0; i < other.size_; ++i) append_made(other.data()[i]);
  }
};

// An array owns a buffer elsewhere and no pointer into itself.
template <class T>
inline constexpr bool kRelocatable<Vector<T>> = true;

}  // namespace tellwise
