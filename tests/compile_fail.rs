// Compile-fail cases through the real compiler.
//
// Every tests/compile-fail/NAME.rs is a small program that must fail to
// build (those of tests/compile-fail-2015/ in edition 2015, the others in
// 2021); NAME.stderr next to it holds what the compiler says about it: the
// messages, the `-->` lines with line and column, and the source lines with
// their carets. Only paths are normalised (this package's folder reads
// `$DIR`); cargo's own status lines are left out.
//
// The folder's RUSTC_VERSION names the compiler that wrote the expectations.
// On that compiler the comparison is exact. Another release rewords notes
// and redraws snippets without any change here, so on any other compiler
// only the diagnostics themselves are compared: level, code, message and the
// location of the primary span, in order (see crates/diagnostics.rs).
//
// After a deliberate change, rewrite the expectations and read their diff:
//
//     TELLWISE_BLESS=1 cargo test --test compile_fail

#[path = "crates/diagnostics.rs"]
mod diagnostics;
#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{manifest_dir, rustc_version, toml_path, Scratch};
use std::fs;
use std::path::{Path, PathBuf};

#[test]
fn compile_fail_cases_report_where_they_fail() {
    check_folder("compile-fail", "2021", true);
}

// Programs that compile, with texts that tellwise does not read where they
// are written: the warnings name each, at its attribute. Their expectations
// are written and compared as those of the compile-fail cases, and each
// program runs, its asserts checking what it prints.
#[test]
fn compile_warn_cases_build_and_warn_where_the_texts_are() {
    check_folder("compile-warn", "2021", false);
}

// The errors of the derive in a crate of edition 2015, where a path such as
// `::core` written with the input's spans would name the crate root.
#[test]
fn compile_fail_cases_in_edition_2015() {
    check_folder("compile-fail-2015", "2015", true);
}

// Builds every case of tests/NAME as a program of `edition` and compares;
// each must fail to build, or with `must_fail` false must build.
fn check_folder(name: &str, edition: &str, must_fail: bool) {
    let folder = manifest_dir().join("tests").join(name);
    let cases = cases(&folder);
    assert!(!cases.is_empty(), "no cases in {}", folder.display());

    let targets: String = cases
        .iter()
        .map(|(name, source)| {
            format!("[[bin]]\nname = \"{}\"\npath = {}\n\n", name, toml_path(source))
        })
        .collect();
    let scratch = Scratch::new(name, edition, &targets);
    scratch.build_tellwise();

    let bless = std::env::var_os("TELLWISE_BLESS").map_or(false, |v| v == "1");
    let mut failures = Vec::new();
    let comparison = comparison(&folder, bless).unwrap_or_else(|missing| {
        failures.push(missing);
        Comparison::Exact
    });
    for (name, _) in &cases {
        let output = scratch.cargo("build", &["--message-format", "human", "--bin", name]);
        let stderr = String::from_utf8_lossy(&output.stderr);
        if output.status.success() == must_fail {
            let what = if must_fail { "compiled, but must fail" } else { "must compile, but fails" };
            failures.push(format!("{}: {}\n{}", name, what, stderr));
            continue;
        }
        if !must_fail {
            // A program that builds runs too: its asserts say what it prints.
            let run = scratch.cargo("run", &["--bin", name]);
            if !run.status.success() {
                failures.push(format!("{}: fails when run\n{}", name, String::from_utf8_lossy(&run.stderr)));
            }
        }
        let actual = normalise(&stderr, &scratch);
        let expected_file = folder.join(format!("{}.stderr", name));
        if bless {
            fs::write(&expected_file, &actual).expect("write the expected output");
            continue;
        }
        let expected = match fs::read_to_string(&expected_file) {
            Ok(expected) => expected,
            Err(_) => {
                failures.push(format!("{}: no {}; {}\n{}", name, expected_file.display(), BLESS_HINT, actual));
                continue;
            }
        };
        let differs = |how: &str| {
            format!(
                "{}: the compiler's output differs from {}{}\n--- expected\n{}--- actual\n{}",
                name,
                expected_file.display(),
                how,
                expected,
                actual
            )
        };
        match &comparison {
            Comparison::Exact if actual != expected => failures.push(differs("")),
            Comparison::Loose(why) if !diagnostics::agree(&expected, &actual) => {
                let views = format!(
                    ", compared loosely ({})\n--- expected, loosely\n{}--- actual, loosely\n{}",
                    why,
                    diagnostics::loose_view(&expected),
                    diagnostics::loose_view(&actual)
                );
                failures.push(differs(&views));
            }
            _ => {}
        }
    }
    for stale in stale_expectations(&folder, &cases) {
        failures.push(format!("{}: an expectation without a case", stale.display()));
    }
    assert!(failures.is_empty(), "\n\n{}", failures.join("\n\n"));
}

const BLESS_HINT: &str = "write it with TELLWISE_BLESS=1";

// How the outputs are held against the expectations: exactly, or, on
// another compiler than the one that wrote them, by their diagnostics only
// (with the reason, for the failure message).
enum Comparison {
    Exact,
    Loose(String),
}

// The comparison for the compiler at hand and the one named in the folder's
// RUSTC_VERSION; when blessing, that record is rewritten instead. A missing
// record is an error, and the outputs are then compared exactly.
fn comparison(folder: &Path, bless: bool) -> Result<Comparison, String> {
    let record = folder.join("RUSTC_VERSION");
    let running = rustc_version();
    if bless {
        fs::write(&record, format!("{}\n", running)).expect("write the compiler's version");
        return Ok(Comparison::Exact);
    }
    let blessed_by = fs::read_to_string(&record)
        .map_err(|_| format!("no {}, the compiler's version; {}", record.display(), BLESS_HINT))?;
    let blessed_by = blessed_by.trim_end();
    if blessed_by == running {
        return Ok(Comparison::Exact);
    }
    let why = format!("the expectations were written by {}, this is {}", blessed_by, running);
    eprintln!(
        "{}: compared loosely (level, code, message and primary location only): {}",
        folder.display(),
        why
    );
    Ok(Comparison::Loose(why))
}

// The cases by name, in name order.
fn cases(folder: &Path) -> Vec<(String, PathBuf)> {
    let mut cases: Vec<(String, PathBuf)> = fs::read_dir(folder)
        .expect("read the compile-fail folder")
        .map(|entry| entry.expect("read a folder entry").path())
        .filter(|path| path.extension().map_or(false, |e| e == "rs"))
        .map(|path| {
            let name = path.file_stem().expect("a file name").to_string_lossy().into_owned();
            (name, path)
        })
        .collect();
    cases.sort();
    cases
}

fn stale_expectations(folder: &Path, cases: &[(String, PathBuf)]) -> Vec<PathBuf> {
    let mut stale: Vec<PathBuf> = fs::read_dir(folder)
        .expect("read the compile-fail folder")
        .map(|entry| entry.expect("read a folder entry").path())
        .filter(|path| path.extension().map_or(false, |e| e == "stderr"))
        .filter(|path| !cases.iter().any(|(_, source)| *source == path.with_extension("rs")))
        .collect();
    stale.sort();
    stale
}

// The compiler's output with paths made independent of where the tree lives,
// and without the lines that cargo adds around it.
fn normalise(stderr: &str, scratch: &Scratch) -> String {
    let root = manifest_dir().to_string_lossy().into_owned();
    let package = scratch.dir.to_string_lossy().into_owned();
    let mut out = String::new();
    for line in stderr.lines() {
        if is_cargo_line(line) {
            continue;
        }
        out.push_str(&line.replace(&package, "$SCRATCH").replace(&root, "$DIR"));
        out.push('\n');
    }
    out
}

fn is_cargo_line(line: &str) -> bool {
    let trimmed = line.trim_start();
    ["Compiling ", "Finished ", "Blocking ", "Running "].iter().any(|p| trimmed.starts_with(p))
        || line.starts_with("error: could not compile `")
        || line.starts_with("warning: build failed")
        || (line.starts_with("warning: `") && line.contains(" generated "))
}

// The error on a field that does not print, in a crate with one derive and
// in the same crate with 40 and 300 more after it: the helper traits are
// declared once, in tellwise, so the error is the same, line for line,
// however many types of the crate derive.
#[test]
fn the_error_of_a_field_that_does_not_print_is_the_same_at_any_number_of_derives() {
    const COUNTS: [usize; 3] = [0, 40, 300];
    let mistake = "/// value {x}\n#[derive(tellwise::Display)]\npub struct Holder {\n    x: NoDisplay,\n}\n\n\
                   #[derive(Debug)]\npub struct NoDisplay;\n\nfn main() {}\n";
    let mut targets = String::new();
    let scratch = Scratch::new("derive-count", "2021", "");
    for others in COUNTS {
        let mut source = mistake.to_string();
        for i in 0..others {
            source += &format!("\n/// fine {{x}}\n#[derive(tellwise::Display)]\npub struct Fine{} {{ x: u32 }}\n", i);
        }
        fs::write(scratch.dir.join(format!("with{}.rs", others)), source).expect("write a target");
        targets += &format!("[[bin]]\nname = \"with{0}\"\npath = \"with{0}.rs\"\n\n", others);
    }
    let scratch = Scratch::new("derive-count", "2021", &targets);
    scratch.build_tellwise();

    // The error of one target, under one file name for all.
    let error_of = |others: usize| {
        let name = format!("with{}", others);
        let output = scratch.cargo("build", &["--message-format", "human", "--bin", &name]);
        assert!(!output.status.success(), "{} compiled, but must fail", name);
        let stderr = String::from_utf8_lossy(&output.stderr).replace(&format!("{}.rs", name), "main.rs");
        normalise(&stderr, &scratch)
    };
    let alone = error_of(0);
    eprintln!("the error, {} lines at 1, 41 and 301 derives:\n{}", alone.lines().count(), alone);
    assert!(alone.contains("`NoDisplay: std::fmt::Display`"), "{}", alone);
    for others in &COUNTS[1..] {
        let crowded = error_of(*others);
        assert_eq!(crowded, alone, "\n--- one derive\n{}--- {} more\n{}", alone, others, crowded);
    }
}
