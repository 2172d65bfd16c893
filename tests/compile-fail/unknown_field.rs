// References to no field: each error stands at the line that holds it and
// says what could be named instead.
/// first line of the text,
/// second line of the text,
/// third line with {nmae}
#[derive(tellwise::Display)]
pub struct Misspelled {
    name: String,
}

/// opened by {user}
/// at {time}
#[derive(tellwise::Display)]
pub struct Session {
    id: u32,
    time: u64,
    name: String,
}

#[derive(tellwise::Display)]
#[tellwise("first line, \
            then {nmae}")]
pub struct InAttribute {
    name: String,
}

/// nothing to name: {x}
#[derive(tellwise::Display)]
pub struct Unit;

// The type still has a Display impl, so its uses add no errors.
pub fn describe(value: &Misspelled) -> String {
    value.to_string()
}

fn main() {}
