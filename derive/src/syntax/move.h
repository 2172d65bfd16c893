#pragma once

// Moving and forwarding values, as std::move, std::forward and std::swap do,
// without <utility>: its pair and type traits cost more to compile than
// every other standard header the core includes.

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

}  // namespace tellwise
