// Fault injection for the fault tests: this executable replaces the global
// operator new, and once armed, makes one chosen allocation (or that one and
// every later one) throw.
#pragma once

#include <cstddef>

namespace tellwise::fault {

enum class Failure {
  BadAlloc,      // std::bad_alloc, as when memory runs out
  StdException,  // a std::exception, standing for any library exception
  Foreign,       // an int: an exception type the core knows nothing of
};

// From now on, allocation number `n` (counted from 0) fails with `failure`;
// with `persistent`, so does every allocation after it.
void arm(std::size_t n, Failure failure, bool persistent);
// Stops failing; returns the number of allocations made since arm().
std::size_t disarm();

// While one lives, allocations are neither counted nor failed (the test's
// own bookkeeping around a call of the core).
class Exempt {
 public:
  Exempt();
  ~Exempt();
  Exempt(const Exempt&) = delete;
  Exempt& operator=(const Exempt&) = delete;

 private:
  bool was_exempt_;
};

}  // namespace tellwise::fault
