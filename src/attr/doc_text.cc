#include "attr/doc_text.h"

#include "attr/white_space.h"

namespace tellwise {

namespace {

std::string_view clean_line(std::string_view line) {
  line = trim_white_space(line);
  const std::size_t stars = line.find_first_not_of('*');
  line.remove_prefix(stars == std::string_view::npos ? line.size() : stars);
  return trim_white_space(line);
}

}  // namespace

std::string clean_doc_text(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    if (start != 0) joined.push_back('\n');
    joined.append(clean_line(text.substr(start, end == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::string(trim_white_space(joined));
}

}  // namespace tellwise
