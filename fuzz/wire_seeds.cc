// Writes the wire seeds of the fuzzer from its source seeds: for every
// source file, the wire encoding of each item the expander takes from it
// (every struct, enum and union) and of the whole file as one derive input,
// each preceded by the size of its span table (four bytes, little-endian),
// as the wire target reads it. A few hand-made buffers cover what the bridge
// never sends: invisible groups and every kind of malformed record.
//
//   tellwise-wire-seeds SOURCE_DIR WIRE_DIR
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "item_finder.h"
#include "text/lexer.h"
#include "text/span_table.h"
#include "syntax/token.h"
#include "syntax/wire.h"

namespace {

using namespace tellwise;
namespace fs = std::filesystem;

std::string span_count_prefix(std::uint32_t count) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((count >> (8 * i)) & 0xff);
  return out;
}

void write_seed(const fs::path& path, std::uint32_t span_count, const std::string& wire) {
  std::ofstream out(path, std::ios::binary);
  out << span_count_prefix(span_count) << wire;
}

std::string encode(const TokenStream& tokens) {
  String wire;
  encode_wire(tokens, wire);
  return wire.to<std::string>();
}

// A derive input the lexer cannot make: a struct whose field type sits in
// invisible groups, the way the compiler passes a `$t:ty` fragment.
TokenStream with_invisible_groups() {
  TokenStream t;
  t.punct('#', Spacing::Alone, SpanId{2});
  t.open(Delimiter::Bracket, SpanId{3});
  t.open(Delimiter::None, SpanId{4});
  t.ident("doc", SpanId{5});
  t.close();
  t.punct('=', Spacing::Alone, SpanId{6});
  t.open(Delimiter::None, SpanId{7});
  t.literal("\" value {0} and {a}\"", SpanId{8});
  t.close();
  t.close();
  t.open(Delimiter::None, SpanId{9});
  t.ident("pub", SpanId{10});
  t.close();
  t.ident("struct", SpanId{11});
  t.ident("Wrapped", SpanId{12});
  t.open(Delimiter::Parenthesis, SpanId{13});
  t.open(Delimiter::None, SpanId{14});
  t.ident("Vec", SpanId{15});
  t.punct('<', Spacing::Alone, SpanId{16});
  t.ident("u8", SpanId{17});
  t.punct('>', Spacing::Alone, SpanId{18});
  t.close();
  t.close();
  t.punct(';', Spacing::Alone, SpanId{19});
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR WIRE_DIR\n", argv[0]);
    return 2;
  }
  const fs::path source_dir = argv[1];
  const fs::path wire_dir = argv[2];
  fs::create_directories(wire_dir);

  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(source_dir)) {
    if (entry.path().extension() == ".rs") sources.push_back(entry.path());
  }
  std::string valid;  // one well-formed buffer to break in the hand-made seeds
  for (const fs::path& path : sources) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SpanTable spans;
    const LexResult lexed = lex(text, spans);
    if (lexed.error) continue;
    const auto span_count = static_cast<std::uint32_t>(spans.size());
    const std::string wire = encode(lexed.tokens);
    write_seed(wire_dir / (path.stem().string() + ".bin"), span_count, wire);
    if (path.stem() == "struct_named") valid = wire;
    std::vector<FoundItem> items;
    if (find_items(lexed.tokens, /*all=*/true, items)) continue;
    if (items.size() < 2) continue;  // the whole file is that one item
    for (std::size_t i = 0; i < items.size(); ++i) {
      write_seed(wire_dir / (path.stem().string() + "-" + std::to_string(i + 1) + ".bin"),
                 span_count, encode(items[i].input));
    }
  }

  write_seed(wire_dir / "invisible_groups.bin", 20, encode(with_invisible_groups()));
  // Malformed buffers: each names what the entry must reject.
  const std::string open_paren("\x03\x00\x02\x00\x00\x00", 6);
  const std::string close("\x04", 1);
  write_seed(wire_dir / "bad_truncated.bin", 1000, valid.substr(0, valid.size() / 2 + 3));
  write_seed(wire_dir / "bad_span_out_of_range.bin", 3, valid);
  write_seed(wire_dir / "bad_unknown_kind.bin", 1000, valid + std::string("\x05", 1));
  write_seed(wire_dir / "bad_unclosed_group.bin", 1000, open_paren + valid);
  write_seed(wire_dir / "bad_extra_close.bin", 1000, valid + close);
  write_seed(wire_dir / "bad_delimiter.bin", 1000, std::string("\x03\x07\x02\x00\x00\x00\x04", 7));
  write_seed(wire_dir / "bad_punct.bin", 1000, std::string("\x01\x02\x00\x00\x00\xc3\x00", 7));
  write_seed(wire_dir / "bad_spacing.bin", 1000, std::string("\x01\x02\x00\x00\x00#\x02", 7));
  write_seed(wire_dir / "bad_length.bin", 1000, std::string("\x00\x02\x00\x00\x00\xff\xff\xff\xff" "ab", 11));
  write_seed(wire_dir / "bad_empty_text.bin", 1000, std::string("\x02\x02\x00\x00\x00\x00\x00\x00\x00", 9));
  write_seed(wire_dir / "empty.bin", 2, "");
  return 0;
}
