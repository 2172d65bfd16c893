// The core's one container: a growable array of records.
//
// Not std::vector, whose header and per-type machinery (allocator traits,
// iterator types, reallocation paths) every unit of the core would compile
// for each element type, paid by every clean build. A Vector grows by
// copying its records' bytes to a larger buffer: every record type of the
// core is safe to move so, holding no pointer into itself. (std::string is
// not, so a Vector never holds one.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <utility>

namespace tellwise {

// Grows `data`, a buffer of `capacity` records of `record_size` bytes whose
// first `used` are in use, to hold at least `wanted` records; sets
// `capacity` to its new size.
void* grow_records(void* data, std::size_t record_size, std::size_t used,
                   std::size_t wanted, std::uint32_t& capacity);
// The same for one more record, when `record` may point at one of the
// records in use: then it is set to that record's place in the new buffer.
void* grow_records_following(void* data, std::size_t record_size, std::size_t used,
                             std::uint32_t& capacity, const void*& record);
void free_records(void* data);

template <class T>
class Vector {
 public:
  Vector() = default;
  // Each filling constructor delegates to the default one first, so that a
  // copy that throws half-way destroys what it made.
  Vector(std::initializer_list<T> records) : Vector() {
    reserve(records.size());
    for (const T& record : records) new (data_ + size_++) T(record);
  }
  explicit Vector(std::size_t size) : Vector() { resize(size); }
  Vector(std::size_t size, const T& value) : Vector() {
    reserve(size);
    while (size_ < size) new (data_ + size_++) T(value);
  }
  Vector(const Vector& other) : Vector() { append_copies(other); }
  Vector(Vector&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      clear();
      append_copies(other);
    }
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      clear();
      free_records(data_);
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  ~Vector() {
    clear();
    free_records(data_);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

  // Makes room for at least `records` records, growing geometrically, so
  // that many small appends stay linear.
  void reserve(std::size_t records) {
    if (records > capacity_) data_ = static_cast<T*>(grow_records(data_, sizeof(T), size_, records, capacity_));
  }
  // The record may be one of this array's own: growing moves it with the
  // others, and it is read from where it went.
  void push_back(const T& record) {
    const void* from = &record;
    if (size_ == capacity_) grow_following(from);
    new (data_ + size_) T(*static_cast<const T*>(from));
    ++size_;
  }
  void push_back(T&& record) {
    const void* from = &record;
    if (size_ == capacity_) grow_following(from);
    new (data_ + size_) T(std::move(*static_cast<T*>(const_cast<void*>(from))));
    ++size_;
  }
  T& emplace_back() {
    if (size_ == capacity_) reserve(size_ + 1);
    return *new (data_ + size_++) T();
  }
  // The new record is made before the array grows, so its arguments may
  // name records of this array.
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) {
      T made(std::forward<Args>(args)...);
      reserve(size_ + 1);
      return *new (data_ + size_++) T(std::move(made));
    }
    return *new (data_ + size_++) T(std::forward<Args>(args)...);
  }
  void swap(Vector& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  void pop_back() { data_[--size_].~T(); }
  void clear() {
    while (size_ != 0) pop_back();
  }
  // Shortens the array, or lengthens it with default records.
  void resize(std::size_t size) {
    while (size_ > size) pop_back();
    reserve(size);
    while (size_ < size) new (data_ + size_++) T();
  }

 private:
  void grow_following(const void*& record) {
    data_ = static_cast<T*>(grow_records_following(data_, sizeof(T), size_, capacity_, record));
  }
  void append_copies(const Vector& other) {
    reserve(size_ + other.size_);
    for (std::size_t i = 0; i < other.size_; ++i) new (data_ + size_++) T(other.data_[i]);
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace tellwise
