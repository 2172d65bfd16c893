/*
 * Runs a table of small Cargo manifests through `renamed_dependency` and compares the key it
 * returns with the expected one, covering inline tables, dotted headers, near misses and malformed
 * input.
 */
#include "attr/renamed_dependency.h"

#include <gtest/gtest.h>

#include <string>

#include "core_text.h"

namespace tellwise {
namespace {

TEST(RenamedDependency, FindsTheKeyOfTheDependencyThatNamesThePackage) {
  struct Case {
    const char* manifest;
    // Expected as an identifier, not as the manifest spells it: `my-errs` gives `my_errs`, and a
    // quoted `"errs"` loses its quotes.
    const char* name;  // empty: no renaming
  };
  // With a header such as `[dependencies.errs]`, the key comes from the header and `package` may
  // follow other entries, but a new header ends that table, so `package` under `[package]` yields
  // no name.
  const Case cases[] = {
      {"[dependencies]\ntellwise = \"0.1\"\n", ""},
      {"[dependencies]\nerrs = { package = \"tellwise\", version = \"0.1\" }\n", "errs"},
      {"[dependencies]\r\nmy-errs = {package='tellwise',path=\"..\"}\r\n", "my_errs"},
      {"[dev-dependencies] # for the tests\n\"errs\" = { package = \"tellwise\" }\n", "errs"},
      {"[target.'cfg(unix)'.dependencies]\nerrs = { package = \"tellwise\" }\n", "errs"},
      {"[dependencies.errs]\nversion = \"0.1\"\npackage = \"tellwise\"\n", "errs"},
      {"[target.x.build-dependencies.errs]\npackage = \"tellwise\"", "errs"},
      // The package itself under its own name, another package, or the
      // words in another table, are no renaming.
      {"[dependencies]\ntellwise = { package = \"tellwise\" }\n", ""},
      {"[dependencies]\nerrs = { package = \"tellwise-derive\" }\n", ""},
      {"[dependencies]\nerrs = { package = \"tellwise_\" }\n", ""},
      {"[features]\nerrs = { package = \"tellwise\" }\n", ""},
      {"[dependencies.errs]\nversion = \"0.1\"\n[package]\npackage = \"tellwise\"\n", ""},
      {"", ""},
      {"[", ""},
      {"[dependencies]\n= { package = \"tellwise\" }\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    const String name = renamed_dependency(c.manifest, "tellwise");
    // Built from pointer and size, so the lengths must match too.
    EXPECT_EQ(std::string(name.data(), name.size()), c.name);
  }
}

}  // namespace
}  // namespace tellwise
