#pragma once

// Moving and forwarding values, as std::move, std::forward and std::swap do,
// without <utility> (docs/core-build-cost.md), and which types may be moved
// by their bytes.

namespace tellwise {

// The type that a reference refers to.
template <class T>
struct Unreferenced {
  using Type = T;
};
template <class T>
struct Unreferenced<T&> {
  using Type = T;
};
template <class T>
struct Unreferenced<T&&> {
  using Type = T;
};

template <class T>
constexpr typename Unreferenced<T>::Type&& move(T&& value) noexcept {
  return static_cast<typename Unreferenced<T>::Type&&>(value);
}

template <class T>
constexpr T&& forward(typename Unreferenced<T>::Type& value) noexcept {
  return static_cast<T&&>(value);
}

template <class T>
void swap(T& a, T& b) noexcept {
  T held = tellwise::move(a);
  a = tellwise::move(b);
  b = tellwise::move(held);
}

// Whether a value of type T may be moved by copying its bytes elsewhere and
// forgetting the original, as a Vector moves its records when it grows:
// true of every type the compiler finds trivially copyable, and of the
// core's own types that hold no pointer into themselves, each declared so
// beside its definition with TELLWISE_RELOCATABLE. A type that is neither
// (std::string, whose short text may be addressed from inside it) cannot
// be a Vector's record at all.
template <class T>
inline constexpr bool kRelocatable = __is_trivially_copyable(T);

#define TELLWISE_RELOCATABLE(T) \
  template <>                   \
  inline constexpr bool kRelocatable<T> = true

}  // namespace tellwise
