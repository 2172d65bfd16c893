#include <cstdio>
#include <string>

#include "entry.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tellwise {
namespace windows_check {

namespace {

// The DLL's name, built with the driver into its own folder.
constexpr wchar_t kLibrary[] = L"tellwise.dll";

// The folder of this program, with its trailing backslash.
std::wstring own_folder() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()))) ==
         path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

Entry find_entry() {
  // By full path, as rustc loads a proc-macro library.
  HMODULE library = LoadLibraryW((own_folder() + kLibrary).c_str());
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load tellwise.dll: error %lu\n", GetLastError());
    return nullptr;
  }
  FARPROC entry = GetProcAddress(library, "tellwise_derive");
  if (entry == nullptr) {
    std::fprintf(stderr, "tellwise.dll has no tellwise_derive: error %lu\n", GetLastError());
    return nullptr;
  }
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(entry));
}

}  // namespace windows_check
}  // namespace tellwise
