// Expected outputs stored next to their inputs (the golden expansions). One
// rule for rewriting them after a deliberate change: TELLWISE_BLESS=1, and
// no other value, rewrites; the Rust compile-fail test reads it the same way.
#pragma once

#include <filesystem>
#include <string>

namespace tellwise {
namespace support {

// Whether this run rewrites the stored outputs instead of comparing.
bool blessing();

// The whole file, bytes as they are; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Replaces the file with `text`; false when it cannot be written.
bool write_file(const std::filesystem::path& path, const std::string& text);

}  // namespace support
}  // namespace tellwise
