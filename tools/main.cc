// tellwise-expand: prints what `#[derive(tellwise::Display)]` generates for
// the items of a Rust source file.
//
//   tellwise-expand [--all] [FILE | -]
//
// Reads FILE, or standard input when FILE is `-` or missing. Exit status: 0
// success, 1 a compile error or panic of the derive, 2 input that does not
// lex or an item that cannot be delimited (or a usage error), 3 an internal
// fault.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "expander.h"
#include "platform_io.h"

namespace {

bool read_all(std::FILE* f, std::string& out) {
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return std::ferror(f) == 0;
}

constexpr char kUsage[] = "usage: tellwise-expand [--all] [FILE | -]\n";

int run(const std::vector<std::string>& args) {
  tellwise::ExpanderOptions options;
  const std::string* path = nullptr;
  for (const std::string& arg : args) {
    if (arg == "--all") {
      options.all = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (path == nullptr && (arg.empty() || arg[0] != '-' || arg == "-")) {
      path = &arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  std::string source;
  if (path == nullptr || *path == "-") {
    if (!read_all(stdin, source)) {
      std::fputs("error: cannot read standard input\n", stderr);
      return 2;
    }
  } else {
    std::FILE* f = tellwise::platform::open_for_reading(*path);
    if (f == nullptr) {
      std::fprintf(stderr, "error: cannot open %s: %s\n", path->c_str(), std::strerror(errno));
      return 2;
    }
    const bool ok = read_all(f, source);
    std::fclose(f);
    if (!ok) {
      std::fprintf(stderr, "error: cannot read %s\n", path->c_str());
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
    tellwise::platform::use_binary_standard_streams();
    return run(tellwise::platform::arguments(argc, argv));
  } catch (...) {
    std::fputs("internal error\n", stderr);
    return 3;
  }
}
