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
