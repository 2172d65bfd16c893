/*
 * Replaces the global allocation operators with versions built on malloc and free, so that
 * allocations can be counted and made to throw. Every form of new here ends in allocate, which
 * consults the state set by arm. Disarming returns the count, which can bound a later series of
 * failures.
 */
#include "alloc_fault.h"

#include <cstdlib>
#include <new>
#include <exception>

namespace tellwise::fault {

namespace {

// A library exception that needs no memory of its own (a std::runtime_error
// would allocate its message, and fail again).
struct InjectedFailure : std::exception {
  const char* what() const noexcept override { return "injected failure"; }
};

// The tests are single-threaded: plain globals suffice.
bool armed = false;
bool exempt = false;
bool persistent_failure = false;
Failure kind = Failure::BadAlloc;
std::size_t fail_at = 0;
std::size_t count = 0;

void* allocate(std::size_t size) {
  if (armed && !exempt) {
    // A failing attempt is counted too. With fail_at 2, allocations 0 and 1 succeed and the third
    // throws; a persistent failure also stops those after it.
    const std::size_t n = count++;
    if (n == fail_at || (persistent_failure && n > fail_at)) {
      switch (kind) {
        case Failure::BadAlloc:
          throw std::bad_alloc();
        case Failure::StdException:
          throw InjectedFailure();
        case Failure::Foreign:
          throw 7;
      }
    }
  }
  // malloc(0) may return null, which would pass for exhausted memory.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void arm(std::size_t n, Failure failure, bool persistent) {
  fail_at = n;
  kind = failure;
  persistent_failure = persistent;
  count = 0;
  armed = true;
}

std::size_t disarm() {
  armed = false;
  return count;
}

// The earlier value is restored on destruction, so an inner exemption does not end an outer one.
Exempt::Exempt() : was_exempt_(exempt) { exempt = true; }
Exempt::~Exempt() { exempt = was_exempt_; }

}  // namespace tellwise::fault

void* operator new(std::size_t size) { return tellwise::fault::allocate(size); }
void* operator new[](std::size_t size) { return tellwise::fault::allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // Whatever is thrown, even the int, must become null here, since an exception leaving a
    // noexcept function terminates the program.
    return tellwise::fault::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
