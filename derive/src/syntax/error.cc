/*
 * Builds the error values that failing steps return. The factories all end in one_message, which
 * makes an Error holding a single message, and the overloads for fixed text first make a String of
 * it.
 */
#include "syntax/error.h"

#include "syntax/concat.h"
#include "syntax/invariant.h"

namespace tellwise {

Error::Error(Vector<ErrorMessage> list) : messages(tellwise::move(list)) {}
Error::Error(Error&& other) noexcept = default;
Error& Error::operator=(Error&& other) noexcept = default;
Error::~Error() = default;

namespace {

// One message from `start` to `end`, taking the characters of `text`.
Error one_message(SpanId start, SpanId end, String& text) {
  Error error;
  error.messages.push_back(ErrorMessage{tellwise::move(text), start, end});
  return error;
}

}  // namespace

Error Error::at(SpanId span, String text) { return one_message(span, span, text); }

Error Error::at(SpanId span, const char* text) {
  // one_message moves out of a mutable reference, which a temporary cannot bind to, so the copy
  // needs a name.
  String owned(text);
  return one_message(span, span, owned);
}

Error Error::spanned(const TokenStream& tokens, Range node, String text) {
  // An empty node has no last token and a range past the stream cannot be indexed, so both fall
  // back to the call site. The end is exclusive: a node of 3 to 6 ends with the span of token 5.
  const bool located = !node.empty() && node.end <= tokens.size();
  return one_message(located ? tokens[node.begin].span : kCallSite,
                     located ? tokens[node.end - 1].span : kCallSite, text);
}

Error Error::spanned(const TokenStream& tokens, Range node, const char* text) {
  return spanned(tokens, node, String(text));
}

void invariant_failed(const char* condition) {
  throw Panic{concat({"tellwise: internal error: assertion failed: ", condition})};
}

}  // namespace tellwise
