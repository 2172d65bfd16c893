// The entry: a derive input in, the generated tokens (or compile-error
// tokens) out. Panics propagate as Panic; the C entry catches them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "expand/options.h"
#include "portable.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace tellwise {

TokenStream derive_error(const TokenStream& input, const DeriveOptions& options = {});

// `compile_error! { "message" }` for each message of the error.
TokenStream render_compile_error(const Error& error);

}  // namespace tellwise

extern "C" {
// Receives the answer of one call: a status byte (0 tokens, 1 panic message)
// and its payload.
typedef void (*tellwise_sink)(void* context, const std::uint8_t* data,
                              std::size_t length);

// The one C entry the Rust bridge calls: `input` is the wire encoding of a
// derive input whose span ids are below `span_count`; `manifest` holds the
// text of the Cargo.toml of the crate being compiled (empty where there is
// none), read for a renamed dependency on tellwise. Never throws.
TELLWISE_EXPORT void tellwise_derive(
    const std::uint8_t* input, std::size_t length, std::uint32_t span_count,
    const std::uint8_t* manifest, std::size_t manifest_length, tellwise_sink sink,
    void* context);
}
