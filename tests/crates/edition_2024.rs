//! A user crate of edition 2024, built by tests/edition_2024.rs: `gen` is a
//! keyword there, so a field is declared `r#gen`, and `{gen}` and `{r#gen}`
//! name it.

/// {gen} and {r#gen:?}
#[derive(tellwise::Display)]
struct Generated {
    r#gen: u8,
}

#[derive(tellwise::Display)]
enum Source {
    /// made by {gen}
    Made { r#gen: &'static str },
}

fn main() {
    println!("{}", Generated { r#gen: 1 });
    println!("{}", Source::Made { r#gen: "hand" });
}
