// tellwise-expand: prints what `#[derive(tellwise::Display)]` generates for
// the items of a Rust source file.
//
//   tellwise-expand [--all] [--no-std] [FILE | -]
//
// Reads FILE, or standard input when FILE is `-` or missing. `--no-std`
// derives as the crate does without its `std` feature. Exit status: 0
// success, 1 a compile error or panic of the derive, 2 input that does not
// lex or an item that cannot be delimited (or a usage error), 3 an internal
// fault.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "expander.h"

namespace {

bool read_all(std::FILE* f, std::string& out) {
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return std::ferror(f) == 0;
}

constexpr char kUsage[] = "usage: tellwise-expand [--all] [--no-std] [FILE | -]\n";

int run(int argc, char** argv) {
  tellwise::ExpanderOptions options;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--all") == 0) {
      options.all = true;
    } else if (std::strcmp(argv[i], "--no-std") == 0) {
      options.derive.with_std = false;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (path == nullptr && (argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0)) {
      path = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  std::string source;
  if (path == nullptr || std::strcmp(path, "-") == 0) {
    if (!read_all(stdin, source)) {
      std::fputs("error: cannot read standard input\n", stderr);
      return 2;
    }
  } else {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
      std::fprintf(stderr, "error: cannot open %s: %s\n", path, std::strerror(errno));
      return 2;
    }
    const bool ok = read_all(f, source);
    std::fclose(f);
    if (!ok) {
      std::fprintf(stderr, "error: cannot read %s\n", path);
      return 2;
    }
  }
  const tellwise::ExpanderReport report = tellwise::run_expander(source, options);
  std::fwrite(report.out.data(), 1, report.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(report.err.data(), 1, report.err.size(), stderr);
  return report.status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (...) {
    std::fputs("internal error\n", stderr);
    return 3;
  }
}
