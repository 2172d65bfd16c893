// The diagnostics of rustc's human output, reduced to what stays put from
// one compiler release to the next: for each error or warning, its level, its
// code, its message and the location of its primary span (the `-->` line
// right under the message). Notes, help texts, source snippets and carets are
// left out; rustc rewords and redraws them freely.

use std::fmt;

#[derive(Debug, PartialEq, Eq)]
pub struct Diagnostic {
    /// `error` or `warning`.
    pub level: String,
    /// Such as `E0425`, for the diagnostics that have one.
    pub code: Option<String>,
    /// The text after the level; the lines of a message of several lines
    /// joined by `\n`.
    pub message: String,
    /// `file:line:column` of the primary span, for the diagnostics that
    /// point into the source.
    pub location: Option<String>,
}

/// The errors and warnings of `human`, in order.
pub fn parse(human: &str) -> Vec<Diagnostic> {
    let mut diagnostics = Vec::new();
    let mut lines = human.lines().peekable();
    while let Some(line) = lines.next() {
        let mut diagnostic = match header(line) {
            Some(diagnostic) if ["error", "warning"].contains(&diagnostic.level.as_str()) => diagnostic,
            _ => continue,
        };
        // The message may go on over lines of its own, flush left, until the
        // `-->` line; anything indented (a snippet, a `= note:`), a blank
        // line or a note of its own ends it.
        while let Some(next) = lines.peek() {
            if let Some(location) = next.trim_start().strip_prefix("--> ") {
                diagnostic.location = Some(location.to_string());
                lines.next();
                break;
            }
            if next.is_empty() || next.starts_with(char::is_whitespace) || header(next).is_some() {
                break;
            }
            diagnostic.message.push('\n');
            diagnostic.message.push_str(next);
            lines.next();
        }
        diagnostics.push(diagnostic);
    }
    diagnostics
}

/// Whether two outputs report the same diagnostics, whatever their notes,
/// help texts, snippets and carets.
pub fn agree(expected: &str, actual: &str) -> bool {
    parse(expected) == parse(actual)
}

/// The diagnostics of `human` as a text of their own, one header line and
/// one `-->` line each, for a failure message.
pub fn loose_view(human: &str) -> String {
    parse(human).iter().map(|diagnostic| format!("{}\n", diagnostic)).collect()
}

// A line `LEVEL: MESSAGE` or `LEVEL[CODE]: MESSAGE` at the start of a line,
// for the levels rustc prints there.
fn header(line: &str) -> Option<Diagnostic> {
    let colon = line.find(": ")?;
    let (head, message) = (&line[..colon], &line[colon + 2..]);
    let (level, code) = match head.find('[') {
        Some(open) if head.ends_with(']') => (&head[..open], Some(&head[open + 1..head.len() - 1])),
        Some(_) => return None,
        None => (head, None),
    };
    if !["error", "warning", "note", "help"].contains(&level) {
        return None;
    }
    Some(Diagnostic {
        level: level.to_string(),
        code: code.map(str::to_string),
        message: message.to_string(),
        location: None,
    })
}

impl fmt::Display for Diagnostic {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(&self.level)?;
        if let Some(code) = &self.code {
            write!(f, "[{}]", code)?;
        }
        write!(f, ": {}", self.message)?;
        if let Some(location) = &self.location {
            write!(f, "\n --> {}", location)?;
        }
        Ok(())
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    // An error with a code, a child note with a span of its own, help texts
    // and the closing hint; then a warning.
    const STORED: &str = "\
error[E0599]: the method `show` exists for reference `&Vec<u8>`, but its trait bounds were not satisfied
  --> $DIR/tests/compile-fail/case.rs:13:1
   |
13 | /// values: {values}
   | ^^^^^^^^^^^^^^^^^^^^ method cannot be called on `&Vec<u8>` due to unsatisfied trait bounds
14 | #[derive(tellwise::Display)]
   |          ----------------- in this derive macro expansion
   |
note: trait bound `Vec<u8>: std::fmt::Display` was not satisfied
  --> $DIR/tests/compile-fail/case.rs:14:10
   |
14 | #[derive(tellwise::Display)]
   |          ^^^^^^^^^^^^^^^^^ type parameter would need to implement `Show`
   = help: items from traits can only be used if the trait is implemented and in scope
   = note: this error originates in the derive macro `tellwise::Display` (in Nightly builds, run with -Z macro-backtrace for more info)

warning: unused variable: `x`
 --> $DIR/tests/compile-fail/case.rs:2:9
  |
2 |     let x = 1;
  |         ^ help: if this is intentional, prefix it with an underscore: `_x`
  |
  = note: `#[warn(unused_variables)]` on by default

For more information about this error, try `rustc --explain E0599`.
";

    fn diagnostic(level: &str, code: Option<&str>, message: &str, location: Option<&str>) -> Diagnostic {
        Diagnostic {
            level: level.to_string(),
            code: code.map(str::to_string),
            message: message.to_string(),
            location: location.map(str::to_string),
        }
    }

    #[test]
    fn reads_level_code_message_and_primary_location() {
        let cases: &[(&str, &str, Vec<Diagnostic>)] = &[
            (
                "an error with a child note, and a warning",
                STORED,
                vec![
                    diagnostic(
                        "error",
                        Some("E0599"),
                        "the method `show` exists for reference `&Vec<u8>`, but its trait bounds were not satisfied",
                        Some("$DIR/tests/compile-fail/case.rs:13:1"),
                    ),
                    diagnostic(
                        "warning",
                        None,
                        "unused variable: `x`",
                        Some("$DIR/tests/compile-fail/case.rs:2:9"),
                    ),
                ],
            ),
            (
                "no span: the next note's location is not taken",
                "error: linking failed\nnote: see the log\n --> a.rs:1:1\n",
                vec![diagnostic("error", None, "linking failed", None)],
            ),
            (
                "a message of two lines",
                "error: first line\nsecond line\n --> a.rs:3:4\n  |\n",
                vec![diagnostic("error", None, "first line\nsecond line", Some("a.rs:3:4"))],
            ),
            (
                "an indented `error:` is a label, not a diagnostic",
                "  = help: message: error: nested\n",
                vec![],
            ),
        ];
        for (what, text, expected) in cases {
            assert_eq!(&parse(text), expected, "{}", what);
        }
    }

    #[test]
    fn agrees_on_what_matters_only() {
        let edit = |from: &str, to: &str| {
            assert!(STORED.contains(from), "the fixture has {:?}", from);
            STORED.replacen(from, to, 1)
        };
        let cases = [
            ("the same output", STORED.to_string(), true),
            (
                "a reworded note",
                edit("= help: items from traits", "= help: methods of traits"),
                true,
            ),
            ("a child note moved", edit("case.rs:14:10", "case.rs:14:11"), true),
            ("no closing hint", edit("For more information about this error, try `rustc --explain E0599`.", ""), true),
            (
                "a moved caret column",
                edit("13:1\n   |\n13 | /// values: {values}\n   | ^", "13:2\n   |\n13 | /// values: {values}\n   |  ^"),
                false,
            ),
            ("a moved line", edit("case.rs:2:9", "case.rs:3:9"), false),
            ("another file", edit("case.rs:2:9", "other.rs:2:9"), false),
            ("a different message", edit("unused variable: `x`", "unused variable: `y`"), false),
            ("a different code", edit("error[E0599]", "error[E0277]"), false),
            ("a different level", edit("warning: unused", "error: unused"), false),
            ("a missing diagnostic", STORED[..STORED.find("warning:").unwrap()].to_string(), false),
            ("the primary span gone", edit("  --> $DIR/tests/compile-fail/case.rs:13:1\n", ""), false),
        ];
        for (what, actual, agrees) in &cases {
            assert_eq!(agree(STORED, actual), *agrees, "{}:\n{}", what, loose_view(actual));
        }
    }

    #[test]
    fn the_loose_view_shows_headers_and_locations() {
        assert_eq!(
            loose_view("error[E0425]: cannot find value `x`\n  --> a.rs:14:5\n   |\nerror: no span\n"),
            "error[E0425]: cannot find value `x`\n --> a.rs:14:5\nerror: no span\n"
        );
    }
}
