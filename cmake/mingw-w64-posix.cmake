# Cross-compiling for 64-bit Windows with MinGW-w64's -posix compilers (the
# win32 thread model has no std::mutex, which GoogleTest needs). Every
# program links its runtime statically, so that it runs under Wine, or on
# Windows, without MinGW's DLLs beside it. Programs the build runs itself
# (GoogleTest's test discovery) run through CMAKE_CROSSCOMPILING_EMULATOR,
# e.g. -DCMAKE_CROSSCOMPILING_EMULATOR=wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
