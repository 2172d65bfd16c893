#include "lib.h"

#include <new>
#include <initializer_list>
#include "syntax/strings.h"

#include "attr/renamed_dependency.h"
#include "expand/derive.h"
#include "syntax/literal.h"
#include "syntax/move.h"
#include "syntax/parser.h"
#include "syntax/wire.h"

namespace tellwise {

namespace {

// Orders the messages by their start span, keeping the order of those that
// start at one place. Most often they are in order already; else a merge
// sort of their indices, bottom up, then one move of each message.
void sort_by_start(Error& error) {
  Vector<ErrorMessage>& messages = error.messages;
  const std::size_t count = messages.size();
  std::size_t i = 1;
  while (i < count && messages[i - 1].start.id() <= messages[i].start.id()) ++i;
  if (i >= count) return;
  Vector<std::uint32_t> order(count);
  Vector<std::uint32_t> merged(count);
  for (i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto start = [&](std::uint32_t k) { return messages[k].start.id(); };
  for (std::size_t width = 1; width < count; width *= 2) {
    for (std::size_t left = 0; left < count; left += 2 * width) {
      const std::size_t middle = left + width < count ? left + width : count;
      const std::size_t right = middle + width < count ? middle + width : count;
      std::size_t a = left, b = middle, to = left;
      while (a < middle && b < right) {
        merged[to++] = start(order[b]) < start(order[a]) ? order[b++] : order[a++];
      }
      while (a < middle) merged[to++] = order[a++];
      while (b < right) merged[to++] = order[b++];
    }
    order.swap(merged);
  }
  Vector<ErrorMessage> sorted;
  sorted.reserve(count);
  for (i = 0; i < count; ++i) sorted.push_back(tellwise::move(messages[order[i]]));
  messages = tellwise::move(sorted);
}

}  // namespace

TokenStream derive_error(const TokenStream& input, const DeriveOptions& options) {
  // One status for both steps, so that one path renders whichever failed.
  ItemInput item;
  Result<void> status = parse_item(input, item);
  const bool parsed = status.ok();
  if (parsed) {
    TokenStream output;
    status = derive(item, output, options);
    if (status.ok()) return output;
  }
  // What a failed derive wrote is dropped: the errors take its place, in
  // the order of the source (span ids are handed out in the order of the
  // input's tokens), so that the compiler lists them line by line.
  sort_by_start(status.error());
  TokenStream errors = render_compile_error(status.error());
  // Every failure of an item comes with a Display that writes nothing, so
  // that no use of the type adds an error of its own.
  if (parsed) errors.append(derive_stand_in(item));
  return errors;
}

TokenStream render_compile_error(const Error& error) {
  TokenStream out;
  for (const ErrorMessage& message : error.messages) {
    // `compile_error! { "..." }`, the name and `!` located at the start span
    // and the argument group at the end span, so the compiler underlines the
    // whole range; every token as the user's own, so that the error shows
    // no trace of the derive's expansion. The bare name works in every
    // edition and under `#![no_implicit_prelude]`, where `::core` written
    // with the input's spans would name the crate root in edition 2015.
    out.ident("compile_error", message.start);
    out.punct('!', Spacing::Alone, message.start);
    out.open(Delimiter::Brace, message.end);
    out.literal(make_string_literal(message.text), message.end);
    out.close();
  }
  return out;
}

}  // namespace tellwise

namespace {

using tellwise::String;
using tellwise::StringView;

// Sent when even the answer cannot be allocated: a panic status byte and its
// message, without touching the heap.
constexpr char kOutOfMemory[] = "\x01tellwise: out of memory";

void answer_out_of_memory(tellwise_sink sink, void* context) noexcept {
  sink(context, reinterpret_cast<const std::uint8_t*>(kOutOfMemory),
       sizeof kOutOfMemory - 1);
}

// Hands the bridge a panic message made of `pieces`. Neither answer throws
// (the sink is a C function), and saying so spares the entry's handlers
// that call them an unwinding path each.
void answer_panic(std::initializer_list<StringView> pieces, tellwise_sink sink,
                  void* context) noexcept {
  String answer;
  try {
    answer.push_back(static_cast<char>(tellwise::WireStatus::Panic));
    for (StringView piece : pieces) answer.append(piece);
  } catch (...) {
    answer_out_of_memory(sink, context);
    return;
  }
  sink(context, reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
}

bool spans_below(const tellwise::TokenStream& tokens, std::uint32_t span_count) {
  // By index into the records: -Og keeps the vector's iterators calls.
  const tellwise::Token* const records = tokens.data();
  const std::size_t count = tokens.size();
  for (std::size_t i = 0; i < count; ++i) {
    const tellwise::Token& t = records[i];
    if (t.span.id() >= span_count) return false;
    if (t.resolved != tellwise::kNoSpan && t.resolved.id() >= span_count) return false;
  }
  return true;
}

}  // namespace

extern "C" void tellwise_derive(const std::uint8_t* input, std::size_t length,
                                std::uint32_t span_count, const std::uint8_t* manifest,
                                std::size_t manifest_length, tellwise_sink sink,
                                void* context) {
  using namespace tellwise;
  // An unwind into the Rust caller would abort the compiler, so every
  // failure becomes a panic answer here.
  try {
    TokenStream tokens;
    if (Result<void> decoded = decode_wire(input, length, span_count, tokens); !decoded.ok()) {
      answer_panic({"tellwise: internal error: malformed token stream from the bridge (",
                    decoded.error().messages.front().text, ")"},
                   sink, context);
      return;
    }
    const String renamed = renamed_dependency(
        StringView(reinterpret_cast<const char*>(manifest), manifest_length), "tellwise");
    DeriveOptions options;
    options.renamed_facade = renamed;
    const TokenStream output = derive_error(tokens, options);
    if (!spans_below(output, span_count)) {
      answer_panic({"tellwise: internal error: generated tokens refer to an unknown span"},
                   sink, context);
      return;
    }
    String answer;
    answer.push_back(static_cast<char>(WireStatus::Tokens));
    encode_answer(output, answer);
    sink(context, reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
  } catch (const Panic& panic) {
    answer_panic({panic.message}, sink, context);
  } catch (const std::bad_alloc&) {
    answer_out_of_memory(sink, context);
  } catch (const std::exception& e) {
    answer_panic({"tellwise: internal error: ", e.what()}, sink, context);
  } catch (...) {
    answer_panic({"tellwise: internal error: unknown exception"}, sink, context);
  }
}
