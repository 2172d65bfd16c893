// The golden files: every tests/golden/NAME.rs is expanded and compared with
// tests/golden/NAME.expanded, which holds the standard output, then (when
// there is any) a line `--- stderr` and the standard error, then a line
// `--- status N` with the exit status. Each file is a test case of its own
// (Files/Golden.Expands/NAME). After a deliberate change, rewrite the
// expected files with
//
//   tools/bless-golden.sh        (or TELLWISE_BLESS=1 ctest -R Golden)
//
// and review the diff.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core_text.h"
#include "expander.h"
#include "stored_output.h"
#include "syntax/token.h"

namespace tellwise {
namespace {

namespace fs = std::filesystem;

const fs::path& golden_dir() {
  static const fs::path dir = fs::path(TELLWISE_SOURCE_DIR) / "tests/golden";
  return dir;
}

// The NAME of every NAME.rs, in name order, as the build found them.
std::vector<std::string> golden_names() {
  std::vector<std::string> names;
  const std::string list = TELLWISE_GOLDEN_NAMES;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    names.push_back(list.substr(at, comma - at));
    at = comma + 1;
  }
  return names;
}

// A test name keeps letters, digits and `_` only.
std::string case_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!is_ascii_ident_continue(c)) c = '_';
  }
  return name;
}

std::string golden_text(const ExpanderReport& report) {
  std::string text = report.out;
  if (!report.err.empty()) text += "--- stderr\n" + report.err;
  text += "--- status " + std::to_string(report.status) + "\n";
  return text;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, Expands) {
  const fs::path input = golden_dir() / (GetParam() + ".rs");
  const fs::path expected_path = golden_dir() / (GetParam() + ".expanded");
  const std::string actual =
      golden_text(run_expander(support::read_file(input), ExpanderOptions{}));
  if (support::blessing()) {
    ASSERT_TRUE(support::write_file(expected_path, actual)) << expected_path;
    return;
  }
  ASSERT_TRUE(fs::exists(expected_path))
      << expected_path << " is missing; bless with TELLWISE_BLESS=1";
  EXPECT_EQ(actual, support::read_file(expected_path));
}

INSTANTIATE_TEST_SUITE_P(Files, Golden, ::testing::ValuesIn(golden_names()), case_name);

// The build found the cases, and every one of them is still there: an empty
// instantiation would pass without checking anything.
TEST(GoldenFiles, Exist) {
  const std::vector<std::string> names = golden_names();
  EXPECT_FALSE(names.empty()) << golden_dir();
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::exists(golden_dir() / (name + ".rs"))) << name << ".rs; rebuild";
  }
}

}  // namespace
}  // namespace tellwise
