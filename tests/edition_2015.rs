// A user crate in edition 2015 (tests/crates/edition_2015.rs) whose fields
// are named `async`, `dyn`, `try` and `await`, words that are keywords only
// from edition 2018 on: it must build and print its texts.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{manifest_dir, toml_path, Scratch};

#[test]
fn fields_named_like_later_keywords_derive_in_edition_2015() {
    let path = manifest_dir().join("tests").join("crates").join("edition_2015.rs");
    let target = format!("[[bin]]\nname = \"edition-2015\"\npath = {}\n", toml_path(&path));
    let scratch = Scratch::new("edition-2015", "2015", &target);
    scratch.build_tellwise();
    let output = scratch.cargo("run", &[]);
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(output.status.success(), "the edition 2015 crate fails:\n{}", stderr);
    assert_eq!(
        String::from_utf8_lossy(&output.stdout),
        "1 then two\nonly 4\nawaited 5\ntried 6\nmade with 7\n"
    );
}
