/*
 * Scans a manifest as lines of text, without a TOML parser, for the key under which a package is
 * declared by `package = "..."`. Table headers set the state that the lines after them are read
 * with: either inside a dependencies table, or inside the table of one dependency. The first match
 * ends the scan, and its key is returned in the form that Rust paths use.
 */
#include "attr/renamed_dependency.h"

#include <cstddef>

#include "attr/white_space.h"

namespace tellwise {

namespace {

// A key or header segment without its quotes.
StringView unquote(StringView text) {
  text = trim_white_space(text);
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text[text.size() - 1] == text[0]) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// The index of the last `c` in `text`, or npos.
std::size_t last_of(StringView text, char c) {
  for (std::size_t i = text.size(); i > 0; --i) {
    if (text[i - 1] == c) return i - 1;
  }
  return StringView::npos;
}

bool ends_with(StringView text, StringView tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Whether `text` holds `package = "name"` (or with single quotes), spaces
// anywhere between the pieces.
bool names_package(StringView text, StringView package) {
  for (std::size_t at = text.find('p'); at != StringView::npos; at = text.find('p', at + 1)) {
    if (!text.substr(at).starts_with("package")) continue;
    StringView rest = trim_white_space(text.substr(at + 7));
    if (rest.empty() || rest[0] != '=') continue;
    rest = trim_white_space(rest.substr(1));
    // The length check covers both quotes, so the closing one can be indexed below: `tellwise` has
    // 8 characters, so `rest` needs 10 and the closing quote is at index 9. A longer name such as
    // `tellwise-derive` has `-` there and fails.
    if (rest.size() < package.size() + 2 || (rest[0] != '"' && rest[0] != '\'')) continue;
    if (rest.substr(1, package.size()) == package && rest[package.size() + 1] == rest[0]) {
      return true;
    }
  }
  return false;
}

// Cargo keys may hold `-`, which no Rust identifier can: `my-errors` becomes `my_errors`.
String as_crate_name(StringView key) {
  String name;
  for (char c : key) name.push_back(c == '-' ? '_' : c);
  return name;
}

}  // namespace

String renamed_dependency(StringView manifest, StringView package) {
  // In a dependencies table, or in the table `[...dependencies.key]`.
  bool in_dependencies = false;
  StringView table_key;
  StringView key;
  for (std::size_t begin = 0; begin < manifest.size() && key.empty();) {
    std::size_t end = manifest.find('\n', begin);
    if (end == StringView::npos) end = manifest.size();
    const StringView line = trim_white_space(manifest.substr(begin, end - begin));
    begin = end + 1;
    if (!line.empty() && line[0] == '[') {
      // The header's segments: the last one, and the one before it.
      StringView header = line.substr(1);
      header = header.substr(0, header.find(']'));
      const std::size_t dot = last_of(header, '.');
      const StringView last = unquote(dot == StringView::npos ? header : header.substr(dot + 1));
      const StringView before =
          dot == StringView::npos ? StringView() : header.substr(0, dot);
      const std::size_t dot_before = last_of(before, '.');
      const StringView table =
          unquote(dot_before == StringView::npos ? before : before.substr(dot_before + 1));
      // Matching the tail also accepts `dev-dependencies` and `target.x.dependencies`. For
      // `[dependencies.errors]`, `last` is `errors` and `table` is `dependencies`, so `table_key`
      // becomes `errors` and `in_dependencies` is false.
      in_dependencies = ends_with(last, "dependencies");
      table_key = dot != StringView::npos && ends_with(table, "dependencies") ? last : StringView();
      continue;
    }
    if (!table_key.empty()) {
      if (line.starts_with("package") && names_package(line, package)) key = table_key;
    } else if (in_dependencies) {
      const std::size_t eq = line.find('=');
      if (eq == StringView::npos) continue;
      const StringView value = trim_white_space(line.substr(eq + 1));
      if (!value.empty() && value[0] == '{' && names_package(value, package)) {
        key = unquote(line.substr(0, eq));
      }
    }
  }
  // An empty result means that no renaming was found, which includes a key equal to the package
  // name.
  if (key.empty() || key == package) return String();
  return as_crate_name(key);
}

}  // namespace tellwise
