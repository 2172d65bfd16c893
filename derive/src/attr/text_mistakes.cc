/*
 * Turns the mistakes found in a text into messages that quote the placeholder and show a corrected
 * form. The two `add_` functions each take one finding, start a message in `mistakes` at its line
 * and go on appending to that same string, most often ending with the source line when the text
 * has several. The two predicates write nothing; they only sort findings by how the compiler would
 * report them. All offsets are byte positions in the text, so each cut or quoted character is
 * aligned to UTF-8 boundaries first.
 */
#include "attr/text_mistakes.h"

#include "attr/arguments.h"
#include "attr/attrs_helper.h"
#include "syntax/token.h"

namespace tellwise {

namespace {

// The longest quote of a text in a message, in bytes; a longer one is cut
// at a character's end and marked with "...".
constexpr std::size_t kQuoteLimit = 60;

// The offset of the last `\n` of `text` before `end`, or npos.
std::size_t line_break_before(StringView text, std::size_t end) {
  // `end` is exclusive: it is lowered before the read, so a `\n` at `end` itself is not found.
  while (end > 0) {
    if (text[--end] == '\n') return end;
  }
  return StringView::npos;
}

// Backs `end` off to the start of a UTF-8 character of `text`.
std::size_t character_start(StringView text, std::size_t end) {
  // Continuation bytes have the form 10xxxxxx. With a two-byte character at 59 and 60, a cut at 60
  // moves back to 59. An `end` equal to the size is a boundary already and must not be read.
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return end;
}

// The placeholder as written, quoted: "`{x:Q}`".
void quote_placeholder(StringView text, std::size_t offset, std::size_t length, String& out) {
  out.append("`");
  append_quoted(text, offset, length, out);
  out.append("`");
}

}  // namespace

void append_quoted(StringView text, std::size_t offset, std::size_t length, String& out) {
  if (length <= kQuoteLimit) {
    out.append(text.substr(offset, length));
    return;
  }
  // `character_start` works on positions in the whole text, so `offset` is added for the call and
  // taken off again to get a length. Exactly 60 bytes are still quoted whole; 61 are cut.
  out.append(text.substr(offset, character_start(text, offset + kQuoteLimit) - offset));
  out.append("...");
}

void append_line_quote(StringView text, std::size_t offset, String& out) {
  if (text.find('\n') == StringView::npos) return;
  // For "a\nb {x" and offset 4, the break before is at 1 and none follows, so the quote is "b {x".
  // An offset on a `\n` belongs to the line which that `\n` ends.
  const std::size_t before = line_break_before(text, offset);
  const std::size_t begin = before == StringView::npos ? 0 : before + 1;
  const std::size_t after = text.find('\n', offset);
  const std::size_t end = after == StringView::npos ? text.size() : after;
  out.append("; in the line `");
  append_quoted(text, begin, end - begin, out);
  out.append("`");
}

bool compiler_points_inside(const Reference& reference) {
  return reference.kind == Reference::Kind::Next ||
         reference.end.precision.kind == Count::Kind::Star;
}

bool compiler_reports_inside(StringView text, const TextMistake& mistake) {
  const StringView at = text.substr(mistake.stop);
  // A `.` after the argument is the field access case; the end of the text is tested first, so
  // that `at[0]` is read only when it exists.
  if (mistake.kind == TextMistake::Kind::AfterArgument) return at.empty() || at[0] != '.';
  if (mistake.kind == TextMistake::Kind::FormatSpec) {
    // In `{x:?#}` with `stop` at 4, byte 4 is `#` and byte 3 is `?`, so the answer is false.
    return !(!at.empty() && at[0] == '#' && mistake.stop > 0 && text[mistake.stop - 1] == '?');
  }
  return true;
}

void add_text_mistake(StringView text, const Reference& reference, Error& mistakes) {
  // The checks run in this order and the first that holds ends the function: a placeholder with
  // both an unknown trait and `.*` gets the trait message alone.
  if (prints_self(reference)) {
    add_mistake(reference.line, mistakes).append(kSelfReference);
    return;
  }
  const StringView argument =
      text.substr(reference.offset + 1, reference.argument_end - reference.offset - 1);
  if (reference.end.trait == FormatTrait::Unknown) {
    // The format spec kept as written, without the trait: `{ratio:.2f}` is
    // `{ratio:.2}` for Display.
    const std::size_t format_spec_begin = reference.argument_end;
    // For `{ratio:.2f}` at offset 0, `argument_end` is 6 and the trait name starts at 9, which
    // leaves `:.2`: the message offers `{ratio:.2}` and `{ratio:.2?}`.
    StringView format_spec =
        text.substr(format_spec_begin, reference.end.name_offset - format_spec_begin);
    // A colon with nothing after it is dropped for Display and put back for Debug: `{x:d}` yields
    // `{x}` and `{x:?}`.
    if (format_spec == ":") format_spec = StringView();
    String& message = add_mistake(reference.line, mistakes);
    quote_placeholder(text, reference.offset, reference.length, message);
    append_pieces(message, {" asks for the format trait `", reference.end.name,
                            "`, which does not exist; write `{", argument, format_spec,
                            "}` for Display, `{", argument, format_spec.empty() ? ":" : format_spec,
                            "?}` for Debug, or one of the traits `x`, `X`, `o`, `b`, "
                            "`e`, `E`, `p`"});
    append_line_quote(text, reference.offset, message);
    return;
  }
  // `{:.*}` has no argument to repeat, so the examples fall back to the name `x`.
  if (reference.end.precision.kind == Count::Kind::Star) {
    String& message = add_mistake(reference.line, mistakes);
    quote_placeholder(text, reference.offset, reference.length, message);
    append_pieces(message,
                  {" takes its precision from an argument before the value (`.*`), which a "
                   "text cannot pass; write the precision, as in `{",
                   argument.empty() ? StringView("x") : argument,
                   ":.2}`, or take it from a `usize` field, as in `{",
                   argument.empty() ? StringView("x") : argument, ":.precision$}`"});
    append_line_quote(text, reference.offset, message);
  }
}

void add_grammar_mistake(StringView text, const TextMistake& mistake, Error& mistakes) {
  String& message = add_mistake(mistake.line, mistakes);
  switch (mistake.kind) {
    case TextMistake::Kind::Unclosed:
      quote_placeholder(text, mistake.offset, mistake.length, message);
      // A length of 1 is the bare `{`, with nothing after it to repeat in a suggestion; a longer
      // piece such as `{name` is shown again with `}` added.
      if (mistake.length == 1) {
        message.append(" at the end of the text opens a placeholder that is not closed; write "
                       "`{{` for a literal `{`");
      } else {
        message.append(" is not closed: the text ends inside the placeholder; write `");
        append_quoted(text, mistake.offset, mistake.length, message);
        message.append("}`, or `{{` for a literal `{`");
      }
      break;
    case TextMistake::Kind::AfterArgument: {
      const StringView argument =
          text.substr(mistake.offset + 1, mistake.argument_end - mistake.offset - 1);
      const StringView after = text.substr(mistake.stop);
      // The dot must be followed by the start of an ASCII identifier; `{x.0}` therefore ends in
      // the last branch, as an unexpected `.`.
      if (after.size() >= 2 && after[0] == '.' && is_ascii_ident_start(after[1])) {
        // `{self.name}` or `{x.y}`: a field access.
        std::size_t n = 2;
        while (n < after.size() && is_ascii_ident_continue(after[n])) ++n;
        // Leaves out the dot and stops after one segment: `.a.b` gives `a`.
        const StringView field = after.substr(1, n - 1);
        // After `self` the field itself is the name to write, `{self.name}` becoming `{name}`;
        // otherwise only the outer field can be named, `{x.y}` becoming `{x}`.
        const bool on_self = argument == "self";
        append_pieces(message,
                      {"`{", argument, ".", field,
                       "}` is no placeholder: a text names the fields directly",
                       on_self ? ", as in `{" : " and cannot reach into them; name the field, as in `{",
                       on_self ? field : argument,
                       on_self ? "}`" : "}`, or write the Display implementation by hand"});
      } else if (after[0] == '[') {
        // The suggestion uses `:?` because indexable types such as `Vec` and arrays implement
        // Debug but not Display.
        quote_placeholder(text, mistake.offset, mistake.length, message);
        append_pieces(message, {" is no placeholder: a text cannot index into a field; name "
                                "the field alone, as in `{",
                                argument, ":?}`, or write the Display implementation by hand"});
      } else {
        quote_placeholder(text, mistake.offset, mistake.length, message);
        message.append(" is no placeholder: after `");
        message.append(argument);
        message.append("` comes `");
        // The length comes from the lead byte, so a character of several bytes is quoted whole.
        message.append(after.substr(0, utf8_length(static_cast<unsigned char>(after[0]))));
        append_pieces(message, {"`, where `}` or a format spec after `:` must; write `{",
                                argument, "}`, or `{{` for a literal `{`"});
      }
      break;
    }
    case TextMistake::Kind::LeadingSpace: {
      // Skips the white space, then takes the name after it, so that `{ name}` is answered with
      // `{name}`.
      std::size_t begin = mistake.stop;
      while (std::size_t n = white_space_at(text, begin)) begin += n;
      std::size_t end = begin;
      while (is_name_continue_at(text, end)) {
        end += utf8_length(static_cast<unsigned char>(text[end]));
      }
      quote_placeholder(text, mistake.offset, mistake.length, message);
      append_pieces(message, {" has white space before its name, which no placeholder "
                              "holds; write `{",
                              text.substr(begin, end - begin), "}`"});
      break;
    }
    case TextMistake::Kind::NoPlaceholder:
      quote_placeholder(text, mistake.offset, mistake.length, message);
      message.append(" is no placeholder: `{` must be followed by a field's name or position, "
                     "as in `{name}` or `{0}`; write `{{` for a literal `{`");
      break;
    case TextMistake::Kind::LoneClose: {
      // A few characters before the brace, from the start of its line.
      std::size_t begin = mistake.offset > 20 ? mistake.offset - 20 : 0;
      const std::size_t line_start = line_break_before(text, mistake.offset);
      // The window only ever shrinks here, and the `+ 1` leaves the `\n` itself out of the quote.
      if (line_start != StringView::npos && line_start + 1 > begin) begin = line_start + 1;
      // Moves forward, unlike `character_start`, so the fragment never exceeds 20 bytes before the
      // brace; a `}` at 30 is quoted from 10 or a little later.
      while (begin < mistake.offset &&
             (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80) {
        ++begin;
      }
      message.append("`}` closes no placeholder (in `");
      message.append(text.substr(begin, mistake.offset + 1 - begin));
      message.append("`); write `}}` for a literal `}`");
      break;
    }
    case TextMistake::Kind::FormatSpec: {
      quote_placeholder(text, mistake.offset, mistake.length, message);
      const StringView at = text.substr(mistake.stop);
      message.append(" has a format spec that cannot be read at `");
      message.append(at.substr(0, utf8_length(static_cast<unsigned char>(at[0]))));
      message.append("`");
      // The same condition as in `compiler_reports_inside`: `{x:?#}` has the right parts in the
      // wrong order, so the order is explained instead of the whole grammar.
      if (at[0] == '#' && mistake.stop > 0 && text[mistake.stop - 1] == '?') {
        message.append(", where the `#` goes before the trait, as in `{x:#?}`");
      } else {
        message.append("; a format spec is `[[fill]align][sign][#][0][width][.precision][trait]`, "
                       "as in `{x:>8}`, `{x:+.2}` or `{x:#?}`");
      }
      break;
    }
  }
  // Shared by every kind, so a case must leave the switch with `break`, not return.
  append_line_quote(text, mistake.offset, message);
}

}  // namespace tellwise
