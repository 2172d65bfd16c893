// The core's two text types: StringView, characters owned by someone else,
// and String, characters of its own.
//
// Not std::string_view and std::string (see docs/core-build-cost.md). These
// do what the core needs and no more. They meet the standard types, for the
// tools and tests that use those, only by name: view_of(text) views any text
// with data() and size(), and text.to<T>() makes any text type T built from
// a pointer and a length. Nothing converts silently, so a copy or a view of
// another type's characters is always written where it happens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "syntax/move.h"

namespace tellwise {

class String;
class StringView;

class StringView {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  constexpr StringView() = default;
  constexpr StringView(const char* text)  // NOLINT: implicit, as for literals
      : data_(text), size_(__builtin_strlen(text)) {}
  constexpr StringView(const char* data, std::size_t size) : data_(data), size_(size) {}
  StringView(const String& text);  // NOLINT: implicit, a view of owned text

  constexpr const char* data() const { return data_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr char operator[](std::size_t i) const { return data_[i]; }
  constexpr char front() const { return data_[0]; }
  constexpr char back() const { return data_[size_ - 1]; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size_; }

  // The characters from `pos` on, at most `count` of them.
  constexpr StringView substr(std::size_t pos, std::size_t count = npos) const {
    const std::size_t left = size_ - pos;
    return StringView(data_ + pos, count < left ? count : left);
  }
  constexpr void remove_prefix(std::size_t n) {
    data_ += n;
    size_ -= n;
  }
  constexpr void remove_suffix(std::size_t n) { size_ -= n; }
  // The same characters as another text type, made from a pointer and a
  // length (std::string, std::string_view).
  template <class T>
  T to() const {
    return T(data_, size_);
  }
  constexpr bool starts_with(StringView prefix) const {
    return size_ >= prefix.size_ && __builtin_memcmp(data_, prefix.data_, prefix.size_) == 0;
  }

  // The index of the first `c` at `from` or after, or npos.
  std::size_t find(char c, std::size_t from = 0) const;
  // The index of the first character at `from` or after that is not `c`.
  std::size_t find_first_not_of(char c, std::size_t from = 0) const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

bool operator==(StringView a, StringView b);
inline bool operator!=(StringView a, StringView b) { return !(a == b); }
// Byte order, as std::string_view compares.
bool operator<(StringView a, StringView b);

// Owned text. Short texts (identifiers, mostly) live in the object itself,
// longer ones on the heap. It holds no pointer into itself, so a Vector may
// move it by copying its bytes.
class String {
 public:
  String() { small_[0] = 0; }
  String(StringView text) { assign(text.data(), text.size()); }  // NOLINT: implicit on purpose
  String(const char* text);  // NOLINT: implicit on purpose
  String(const char* data, std::size_t size) { assign(data, size); }
  String(const String& other) { assign(other.data(), other.size_); }
  String(String&& other) noexcept;
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  ~String();
  const char* data() const { return capacity_ > kSmall ? heap_ : small_; }
  char* data() { return capacity_ > kSmall ? heap_ : small_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return data()[i]; }
  char& operator[](std::size_t i) { return data()[i]; }
  char front() const { return data()[0]; }
  char back() const { return data()[size_ - 1]; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size_; }
  StringView substr(std::size_t pos, std::size_t count = StringView::npos) const {
    return StringView(*this).substr(pos, count);
  }
  std::size_t find(char c, std::size_t from = 0) const { return StringView(*this).find(c, from); }
  // The same characters as another text type (see StringView::to).
  template <class T>
  T to() const {
    return T(data(), size_);
  }

  void assign(const char* data, std::size_t size);
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) grow(capacity);
  }
  // Shortens the text, or lengthens it with NULs.
  void resize(std::size_t size);
  void clear() { size_ = 0; }
  void pop_back() { --size_; }
  void push_back(char c);
  String& append(StringView text) { return append(text.data(), text.size()); }
  String& append(const char* data, std::size_t size);
  String& operator+=(StringView text) {
    append(text.data(), text.size());
    return *this;
  }
  String& operator+=(char c) {
    push_back(c);
    return *this;
  }
  // Appends `n` in decimal.
  void append_decimal(std::size_t n);

 private:
  static constexpr std::uint32_t kSmall = 15;
  // Makes room for at least `capacity` characters, keeping the text.
  void grow(std::size_t capacity);
  // append() that needs more room; `data` may lie in this text.
  void append_growing(const char* data, std::size_t size);
  // Moves the text to a heap buffer of at least `capacity` characters and
  // appends `size` characters from `data` to it.
  void append_growing(const char* data, std::size_t size, std::size_t capacity);

  union {
    char small_[kSmall + 1];
    char* heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kSmall;
};
TELLWISE_RELOCATABLE(String);

inline StringView::StringView(const String& text) : data_(text.data()), size_(text.size()) {}

// A view of another type's contiguous text (std::string, std::string_view).
template <class S>
StringView view_of(const S& text) {
  return StringView(text.data(), text.size());
}

}  // namespace tellwise
