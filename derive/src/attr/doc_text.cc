#include "attr/doc_text.h"

#include "attr/white_space.h"

namespace tellwise {

void append_doc_text(StringView text, String& out) {
  const std::size_t paragraph_start = out.size();
  out.reserve(paragraph_start + text.size());
  // A cleaned line neither starts nor ends with white space, so trimming the
  // whole comes down to dropping its empty lines at either end: the line
  // breaks before a line are written once a line with text follows them.
  std::size_t breaks = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    // The line trimmed, without the run of `*` that starts it, trimmed again.
    StringView line = trim_white_space(
        text.substr(start, end == StringView::npos ? StringView::npos : end - start));
    const std::size_t stars = line.find_first_not_of('*');
    line = trim_white_space(line.substr(stars == StringView::npos ? line.size() : stars));
    if (!line.empty()) {
      if (out.size() == paragraph_start) breaks = 0;
      for (; breaks > 0; --breaks) out.push_back('\n');
      out.append(line);
    }
    if (end == StringView::npos) break;
    ++breaks;
    start = end + 1;
  }
}

}  // namespace tellwise
