// The library that users depend on, reached the ways a crate can reach it:
// under another name in the manifest, and through another crate's
// re-export with `#[tellwise(crate = ...)]`; and the error where a crate
// reaches it by neither.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{dependency_on_tellwise, manifest_dir, toml_path, Scratch};
use std::fs;
use std::path::Path;

fn bin(name: &str, source: &Path) -> String {
    format!("[[bin]]\nname = \"{}\"\npath = {}\n", name, toml_path(source))
}

fn crate_source(name: &str) -> std::path::PathBuf {
    manifest_dir().join("tests").join("crates").join(name)
}

// The run's standard output, after asserting that it built and ran.
fn run(scratch: &Scratch) -> String {
    let output = scratch.cargo("run", &[]);
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(output.status.success(), "the crate fails:\n{}", stderr);
    String::from_utf8_lossy(&output.stdout).into_owned()
}

#[test]
fn a_renamed_dependency_needs_no_option() {
    let dependencies = format!("errs = {{ package = \"tellwise\", path = {} }}", toml_path(manifest_dir()));
    let source = crate_source("facade_renamed.rs");
    let scratch = Scratch::with_dependencies("facade-renamed", "2021", &dependencies, &bin("renamed", &source));
    assert_eq!(run(&scratch), "could not read /etc/app.toml: denied\ntold: 3\n");
}

// A library crate that re-exports tellwise, beside the scratch crates.
fn reexporting_crate() -> std::path::PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-e2e").join("reexport");
    fs::create_dir_all(&dir).expect("create the re-exporting crate");
    let manifest = format!(
        "[package]\nname = \"reexport\"\nversion = \"0.0.0\"\nedition = \"2021\"\npublish = false\n\n\
         [lib]\npath = \"lib.rs\"\n\n[dependencies]\n{}\n\n[workspace]\n",
        dependency_on_tellwise("")
    );
    fs::write(dir.join("Cargo.toml"), manifest).expect("write its manifest");
    fs::write(dir.join("lib.rs"), "pub use tellwise;\n").expect("write its source");
    dir
}

#[test]
fn a_reexport_works_with_the_crate_option() {
    let dependencies = format!("reexport = {{ path = {} }}", toml_path(&reexporting_crate()));
    let source = crate_source("facade_reexported.rs");
    let scratch = Scratch::with_dependencies("facade-reexported", "2021", &dependencies, &bin("reexported", &source));
    assert_eq!(run(&scratch), "file a.txt\nthe 4th entry\nwritten as a string: 5\n");
}

// Without the option the generated code names `::tellwise`, which such a
// crate lacks: the compiler says so at the derive.
#[test]
fn a_reexport_without_the_option_fails_naming_the_crate() {
    let dependencies = format!("reexport = {{ path = {} }}", toml_path(&reexporting_crate()));
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-e2e").join("facade-unnamed-src");
    fs::create_dir_all(&dir).expect("create the source folder");
    let source = dir.join("main.rs");
    fs::write(&source, "/// hi\n#[derive(reexport::tellwise::Display)]\nstruct Hi;\n\nfn main() {}\n")
        .expect("write the source");
    let scratch = Scratch::with_dependencies("facade-unnamed", "2021", &dependencies, &bin("unnamed", &source));
    let output = scratch.cargo("build", &[]);
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(!output.status.success(), "built, but must fail");
    assert!(stderr.contains("`tellwise`"), "the error does not name the crate:\n{}", stderr);
    assert!(stderr.contains("main.rs:2:10"), "the error is not at the derive:\n{}", stderr);
}
