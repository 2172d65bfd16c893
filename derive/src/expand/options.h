// What the user's build lets the generated code use.
#pragma once

namespace tellwise {

struct DeriveOptions {
  // The `std` crate is there: `Path` and `PathBuf` fields print through
  // `display()`. Without it the output needs only `core`.
  bool with_std = true;
};

}  // namespace tellwise
