// A user crate in edition 2024 (tests/crates/edition_2024.rs) with fields
// declared `r#gen`, named `{gen}` in its texts: it must build and print
// them. Edition 2024 needs Rust 1.85; an older compiler skips the test.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{manifest_dir, rustc_version, toml_path, Scratch};

// Whether `rustc 1.MINOR.…` is at least 1.85.
fn knows_edition_2024(version: &str) -> bool {
    let minor = version.split_whitespace().nth(1).and_then(|v| v.split('.').nth(1));
    minor.and_then(|m| m.parse::<u32>().ok()).map_or(false, |m| m >= 85)
}

#[test]
fn fields_declared_r_gen_are_named_gen_in_edition_2024() {
    if !knows_edition_2024(&rustc_version()) {
        eprintln!("skipped: {} has no edition 2024", rustc_version());
        return;
    }
    let path = manifest_dir().join("tests").join("crates").join("edition_2024.rs");
    let target = format!("[[bin]]\nname = \"edition-2024\"\npath = {}\n", toml_path(&path));
    let scratch = Scratch::new("edition-2024", "2024", &target);
    scratch.build_tellwise();
    let output = scratch.cargo("run", &[]);
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(output.status.success(), "the edition 2024 crate fails:\n{}", stderr);
    assert_eq!(String::from_utf8_lossy(&output.stdout), "1 and 1\nmade by hand\n");
}
