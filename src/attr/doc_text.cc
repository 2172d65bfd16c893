/*
 * Cleans a doc text line by line and rejoins the lines with newlines before one final trim.
 */
#include "attr/doc_text.h"

#include "attr/white_space.h"

namespace tellwise {

namespace {

StringView clean_line(StringView line) {
  line = trim_white_space(line);
  const std::size_t stars = line.find_first_not_of('*');
  // A line of nothing but stars, such as `***`, gives npos and is dropped whole.
  line.remove_prefix(stars == StringView::npos ? line.size() : stars);
  return trim_white_space(line);
}

}  // namespace

String clean_doc_text(StringView text) {
  String joined;
  joined.reserve(text.size());
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    // `start` is 0 only for the first line, so newlines fall strictly between lines.
    if (start != 0) joined.push_back('\n');
    joined.append(clean_line(text.substr(start, end == StringView::npos
                                                    ? StringView::npos
                                                    : end - start)));
    if (end == StringView::npos) break;
    start = end + 1;
  }
  return String(trim_white_space(joined));
}

}  // namespace tellwise
