// A text that tellwise leaves to the standard macro, whose placeholder the
// macro fills by capturing the field binding of that name. Kept apart from
// tests/display.rs because Rust 1.63, the oldest compiler the crate
// supports, refuses such a capture in a derive's output ("there is no
// argument named `é`"): scripts/test.sh runs tests/display.rs with that
// compiler too, and this file with current ones only.

#[test]
fn a_text_left_to_the_standard_macro_captures_the_field() {
    // A non-ASCII character after the brace leaves the text to the standard
    // macro, which finds the field binding by its name.
    /// {é}
    #[derive(tellwise::Display)]
    struct Accent {
        é: u8,
    }

    assert_eq!(Accent { é: 9 }.to_string(), "9");
}
