// Portability macros: the one place where the core names a compiler
// extension. Everything else is standard C++17.
#pragma once

// The C entry that the Rust bridge calls. GNU-like builds hide every other
// symbol (-fvisibility=hidden); on Windows the entry is linked into the
// macro's DLL together with its caller and needs no export.
#if defined(_WIN32)
#define TELLWISE_EXPORT
#elif defined(__GNUC__)
#define TELLWISE_EXPORT __attribute__((visibility("default")))
#else
#define TELLWISE_EXPORT
#endif

// A helper on the path of every token or character that must be inlined
// even in the build the bridge makes (-Og, which inlines nothing by itself):
// see docs/core-build-cost.md.
#if defined(__GNUC__)
#define TELLWISE_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define TELLWISE_ALWAYS_INLINE __forceinline
#else
#define TELLWISE_ALWAYS_INLINE inline
#endif
