// In an enum, a field of another variant is named as such, and the enum's
// own text is checked in every arm.
#[derive(tellwise::Display)]
pub enum Login {
    /// {user} logged in
    Success { user: String },
    /// {user} failed after {attempts} attempts
    Failure { attempts: u32 },
}

/// request {0} failed
#[derive(tellwise::Display)]
#[prefix_enum_doc_attributes]
pub enum Request {
    /// timed out
    Timeout(u64),
    /// cancelled
    Cancelled,
}

// The type still has a Display impl, so its uses add no errors.
pub fn describe(value: &Login) -> String {
    value.to_string()
}

fn main() {}
