/*
 * Gives the command line UTF-8 arguments, byte-exact streams and files opened by UTF-8 name, with
 * one implementation for Windows and one for other systems. On Windows, text crosses between UTF-8
 * and wide strings at this boundary.
 */
#include "platform_io.h"

#include <cerrno>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace tellwise {
namespace platform {

#if defined(_WIN32)

namespace {

std::string to_utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The size includes the terminating NUL, so "é" gives 3; 1 means empty text and 0 a failed
  // conversion.
  if (size <= 1) return std::string();
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
  out.pop_back();  // the terminating NUL
  return out;
}

// Empty when `text` is not valid UTF-8 (or is empty).
std::wstring to_wide(const std::string& text) {
  // The strict flag makes malformed bytes fail with 0 instead of being replaced, which could name
  // another file.
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1,
                                       nullptr, 0);
  if (size <= 1) return std::wstring();
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, &out[0], size);
  out.pop_back();
  return out;
}

}  // namespace

std::vector<std::string> arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  if (wide == nullptr) {
    // Without the wide list, the narrow arguments are passed on unconverted.
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
  }
  for (int i = 1; i < count; ++i) out.push_back(to_utf8(wide[i]));
  // The pointers and their strings share one allocation, so one call frees both.
  LocalFree(wide);
  return out;
}

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::FILE* open_for_reading(const std::string& path) {
  const std::wstring wide = to_wide(path);
  if (wide.empty()) {
    // The failed conversion does not set errno, which the caller reads for its message.
    errno = EINVAL;
    return nullptr;
  }
  return _wfopen(wide.c_str(), L"rb");
}

#else

std::vector<std::string> arguments(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and starting at 1 would put the range's start
  // past its end.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void use_binary_standard_streams() {}

std::FILE* open_for_reading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

#endif

}  // namespace platform
}  // namespace tellwise
