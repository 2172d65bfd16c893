// User crates built under settings that change how the derive runs: a macro
// built with `panic = "abort"`, and documentation built the way docs.rs
// builds it. Each uses a target dir of its own, since its flags would make
// cargo rebuild the shared one.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{manifest_dir, toml_path, Scratch};
use std::process::Command;

// A package whose one target, `[[bin]]` or `[lib]`, is the file `source` of
// tests/crates/.
fn package(name: &str, table: &str, source: &str) -> Scratch {
    let path = manifest_dir().join("tests").join("crates").join(source);
    let target = format!("[{}]\nname = \"{}\"\npath = {}\n", table, name.replace('-', "_"), toml_path(&path));
    Scratch::new(name, "2021", &target).in_own_target(&format!("target-{}", name))
}

fn cargo() -> Command {
    Command::new(std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into()))
}

#[test]
fn under_panic_abort_a_rejected_text_is_a_compile_error() {
    let scratch = package("panic-abort", "[bin]", "panic_abort.rs");
    let output = scratch.run(cargo().arg("build").env("RUSTFLAGS", "-C panic=abort"), &[]);
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(!output.status.success(), "built, but must fail:\n{}", stderr);
    // An aborted compiler shows up as cargo's report of its signal.
    assert!(!stderr.contains("signal"), "the compiler did not exit normally:\n{}", stderr);
    let message = "error: Paragraph breaks in multi-line doc comments are disabled by default \
                   by tellwise. Please consider using block doc comments (/** */) or adding the \
                   #[ignore_extra_doc_attributes] attribute to your type next to the derive\n";
    assert!(stderr.contains(message), "no compile error with the message:\n{}", stderr);
}

#[test]
fn docs_rs_build_with_doc_cfg_succeeds() {
    let nightly = Command::new("cargo").args(["+nightly", "--version"]).output();
    if !nightly.map_or(false, |output| output.status.success()) {
        eprintln!("`cargo +nightly` is not available; the docs.rs build is skipped");
        return;
    }
    let scratch = package("docs-rs", "lib", "docs_rs.rs");
    let mut doc = Command::new("cargo");
    doc.args(["+nightly", "doc", "--no-deps"]).env("RUSTDOCFLAGS", "--cfg docsrs");
    // The toolchain that runs these tests must not choose nightly's tools.
    for variable in ["RUSTC", "RUSTDOC", "RUSTUP_TOOLCHAIN", "CARGO"] {
        doc.env_remove(variable);
    }
    let output = scratch.run(&mut doc, &[]);
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(output.status.success(), "the docs.rs build fails:\n{}", stderr);
}
