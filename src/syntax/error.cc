/*
 * Defines the special members of Error, and the two functions that build an error with one
 * message, at one span or from a node's first token to its last.
 */
#include "syntax/error.h"

namespace tellwise {

Error::Error(Vector<ErrorMessage> list) : messages(std::move(list)) {}
Error::Error(Error&& other) noexcept = default;
Error::Error(const Error& other) = default;
Error& Error::operator=(Error&& other) noexcept = default;
Error& Error::operator=(const Error& other) = default;
Error::~Error() = default;

Error Error::at(SpanId span, String text) {
  Error error;
  error.messages.push_back(ErrorMessage{std::move(text), span, span});
  return error;
}

Error Error::spanned(const TokenStream& tokens, Range node, String text) {
  // Neither case has both end tokens to take a span from.
  if (node.empty() || node.end > tokens.size()) return at(kCallSite, std::move(text));
  Error error;
  error.messages.push_back(ErrorMessage{std::move(text), tokens[node.begin].span, tokens[node.end - 1].span});
  return error;
}

}  // namespace tellwise
