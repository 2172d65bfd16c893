// tellwise-wire-answers: hands wire inputs to the C entry and writes its
// answers, so that two builds (the Windows DLL under Wine, the Linux core)
// can be compared byte for byte.
//
//   tellwise-wire-answers OUT INPUT...
//
// Each INPUT is laid out as the fuzz corpus's wire seeds: the size of the
// span table in four little-endian bytes, then the wire buffer. OUT gets,
// for each input in order, a line `NAME CALLS LENGTH`, the LENGTH bytes the
// sink received over CALLS calls, and a newline. Prints how many inputs it
// answered; exit status 2 for a usage or input error.
#include <cstdint>
#include <cstdio>
#include <string>

#include "entry.h"

namespace {

using tellwise::windows_check::Entry;

bool read_file(const char* path, std::string& out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

struct Answer {
  std::string bytes;
  int calls = 0;
};

void collect(void* context, const std::uint8_t* data, std::size_t length) {
  Answer& answer = *static_cast<Answer*>(context);
  ++answer.calls;
  answer.bytes.append(reinterpret_cast<const char*>(data), length);
}

// The file name without its folders, the same whichever system named it.
std::string base_name(const std::string& path) {
  return path.substr(path.find_last_of("\\/") + 1);
}

bool answer_file(Entry entry, const char* path, std::FILE* out) {
  std::string input;
  if (!read_file(path, input) || input.size() < 4) {
    std::fprintf(stderr, "cannot read a wire input from %s\n", path);
    return false;
  }
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(
                                              static_cast<unsigned char>(input[i])); };
  const std::uint32_t span_count = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  Answer answer;
  entry(reinterpret_cast<const std::uint8_t*>(input.data()) + 4, input.size() - 4, span_count,
        nullptr, 0, collect, &answer);
  std::fprintf(out, "%s %d %zu\n", base_name(path).c_str(), answer.calls, answer.bytes.size());
  std::fwrite(answer.bytes.data(), 1, answer.bytes.size(), out);
  std::fputc('\n', out);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: tellwise-wire-answers OUT INPUT...\n", stderr);
    return 2;
  }
  const Entry entry = tellwise::windows_check::find_entry();
  if (entry == nullptr) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    if (!answer_file(entry, argv[i], out)) return 2;
  }
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  std::printf("answered %d inputs\n", argc - 2);
  return 0;
}
