// The generated code in a demanding user crate (tests/crates/hygiene.rs): it
// denies warnings and the idiom lints, defines its own `Display`,
// `Formatter`, `Result`, `core`, `fmt` and `std` next to the derives, and is
// built in editions 2018, 2021 and 2024. Each build must succeed and print
// the expected texts, and clippy must find nothing to say about it. The
// run-pass suite (tests/display.rs and tests/display_captures.rs) must pass
// in every edition too, 2015 included.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{manifest_dir, toml_path, Scratch};

const EDITIONS: [&str; 3] = ["2018", "2021", "2024"];

const EXPECTED: &str = "\
could not read /etc/app.toml: gone
request failed: timed out after   30 ms
request failed: refused by \"db\" (busy)
request failed: missing a/b
wrapped: 5
wrapped: wrapped: nested
['a', 'b'] of 2 {at most}
[1] of 1 {at most}
kind by fmt
code -1
old 1, old 2, old field 3
written by core, not by the user's macro
tail tailed
1 then two
tuple from a macro: 1
code 2 from caller
the macro's own text names 3
bare 4
";

// A package of its own in `edition` whose one target, of `kind` (`bin` or
// `test`), is built from the file `source` of this package's tests folder.
fn package(kind: &str, source: &str, edition: &str) -> (Scratch, String) {
    let path = manifest_dir().join("tests").join(source);
    let stem = path.file_stem().expect("a file name").to_string_lossy().into_owned();
    let name = format!("{}-{}", stem, edition);
    let target = format!("[[{}]]\nname = \"{}\"\npath = {}\n", kind, name, toml_path(&path));
    let scratch = Scratch::new(&name, edition, &target);
    scratch.build_tellwise();
    (scratch, name)
}

fn clippy_is_installed(scratch: &Scratch) -> bool {
    scratch.cargo("clippy", &["--version"]).status.success()
}

#[test]
fn user_crate_builds_prints_and_passes_clippy_in_every_edition() {
    for edition in EDITIONS {
        let (scratch, _) = package("bin", "crates/hygiene.rs", edition);
        let output = scratch.cargo("run", &[]);
        let stderr = String::from_utf8_lossy(&output.stderr);
        assert!(output.status.success(), "edition {}:\n{}", edition, stderr);
        assert_eq!(String::from_utf8_lossy(&output.stdout), EXPECTED, "edition {}", edition);

        if !clippy_is_installed(&scratch) {
            eprintln!("cargo clippy is not installed; the clippy check is skipped");
            continue;
        }
        let output = scratch.cargo("clippy", &["--", "-D", "warnings"]);
        let stderr = String::from_utf8_lossy(&output.stderr);
        assert!(output.status.success(), "clippy, edition {}:\n{}", edition, stderr);
    }
}

#[test]
fn run_pass_suite_passes_in_every_edition() {
    // Edition 2015 too: there `::core` in the input's own spans would name
    // the user's crate root. display_captures.rs holds the case that Rust
    // 1.63 cannot build.
    let editions = ["2015"].iter().chain(&EDITIONS);
    for (edition, source) in editions.flat_map(|e| ["display.rs", "display_captures.rs"].map(|s| (e, s))) {
        let (scratch, name) = package("test", source, edition);
        let output = scratch.cargo("test", &["--test", &name]);
        assert!(
            output.status.success(),
            "{}, edition {}:\n{}{}",
            source,
            edition,
            String::from_utf8_lossy(&output.stderr),
            String::from_utf8_lossy(&output.stdout)
        );
    }
}
