/*
 * Searches and compares borrowed text, and manages the storage of owned text, which switches from
 * an inline buffer to the heap once it passes 15 characters. `capacity_` alone tells which union
 * member is live, so it must change together with the storage. Growth of every kind ends in the
 * three-argument `append_growing`.
 */
#include "syntax/strings.h"

#include <new>

namespace tellwise {

std::size_t StringView::find(char c, std::size_t from) const {
  for (std::size_t i = from; i < size_; ++i) {
    if (data_[i] == c) return i;
  }
  return npos;
}

std::size_t StringView::find_first_not_of(char c, std::size_t from) const {
  for (std::size_t i = from; i < size_; ++i) {
    if (data_[i] != c) return i;
  }
  return npos;
}

bool operator==(StringView a, StringView b) {
  // The size test keeps `memcmp` from being given the null pointer of a default view.
  return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool operator<(StringView a, StringView b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  const int order = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  // On a shared prefix the shorter text comes first: "ab" and "abc" tie over two bytes, then 2 < 3
  // decides.
  return order < 0 || (order == 0 && a.size() < b.size());
}

String::String(const char* text) : String(StringView(text)) {}

String::String(String&& other) noexcept : size_(other.size_), capacity_(other.capacity_) {
  // Copies the whole union, so this carries over either the inline characters or the heap pointer.
  std::memcpy(small_, other.small_, sizeof small_);
  // Back to inline, so the source's destructor won't free the buffer now owned here.
  other.capacity_ = kSmall;
  other.size_ = 0;
}

String::~String() {
  if (capacity_ > kSmall) ::operator delete(heap_);
}

String& String::operator=(const String& other) {
  if (this != &other) assign(other.data(), other.size_);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    if (capacity_ > kSmall) ::operator delete(heap_);
    std::memcpy(small_, other.small_, sizeof small_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.capacity_ = kSmall;
    other.size_ = 0;
  }
  return *this;
}

void String::assign(const char* data, std::size_t size) {
  if (size > capacity_) {
    // With no old text to keep, the growing append becomes a replacement.
    size_ = 0;
    append_growing(data, size);
  } else {
    if (size != 0) std::memmove(this->data(), data, size);
    size_ = static_cast<std::uint32_t>(size);
  }
}

void String::push_back(char c) {
  if (size_ == capacity_) grow(size_ + 1);
  data()[size_++] = c;
}

String& String::append(const char* data, std::size_t size) {
  // `size_` never exceeds `capacity_`, so this can't wrap, as `size_ + size` could.
  if (size > capacity_ - size_) {
    append_growing(data, size);
  } else if (size != 0) {
    std::memmove(this->data() + size_, data, size);
    size_ += static_cast<std::uint32_t>(size);
  }
  return *this;
}

void String::resize(std::size_t size) {
  if (size > size_) {
    reserve(size);
    std::memset(data() + size_, 0, size - size_);
  }
  size_ = static_cast<std::uint32_t>(size);
}

void String::grow(std::size_t capacity) { append_growing(nullptr, 0, capacity); }

void String::append_growing(const char* text, std::size_t size) {
  append_growing(text, size, size_ + size);
}

void String::append_growing(const char* text, std::size_t size, std::size_t capacity) {
  if (capacity > UINT32_MAX / 2) throw std::bad_alloc();
  // A 16th character asks for 16 and gets 30; adding 40 to 10 inline characters gets exactly 50.
  std::size_t doubled = std::size_t{capacity_} * 2;
  if (doubled < capacity) doubled = capacity;
  char* heap = static_cast<char*>(::operator new(doubled));
  if (size_ != 0) std::memcpy(heap, data(), size_);
  if (size != 0) std::memcpy(heap + size_, text, size);
  // Freed only after both copies, since `text` may point into the old buffer. Setting `heap_` also
  // waits, because it overwrites the inline characters.
  if (capacity_ > kSmall) ::operator delete(heap_);
  heap_ = heap;
  size_ += static_cast<std::uint32_t>(size);
  capacity_ = static_cast<std::uint32_t>(doubled);
}

void String::append_decimal(std::size_t n) {
  // The digits from the last one back, into the end of a buffer long
  // enough for any size_t.
  char digits[20];
  char* first = digits + sizeof digits;
  // Runs at least once, so 0 gives "0"; 305 is written as 5, 0, 3 from the back.
  do {
    *--first = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  append(first, static_cast<std::size_t>(digits + sizeof digits - first));
}

}  // namespace tellwise
