// `#![no_std]` user crates, built against a sysroot that has no `std`: a
// folder laid out as the host's sysroot holding only `core`, `alloc` and
// what they need, passed as `--sysroot` to the user crate's rustc (with
// `--target`, so RUSTFLAGS leave the macro and build scripts, built for the
// host, on the full sysroot). Without tellwise's `std` feature the crate
// builds, and on the host it prints its texts; with the feature it cannot
// build there.
#![cfg(unix)]

#[path = "crates/scratch.rs"]
#[allow(dead_code)]
mod scratch;

use scratch::{manifest_dir, toml_path, Scratch};
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

// The crates a `no_std` build links, as their file names start.
const SYSROOT_CRATES: &[&str] = &["core", "alloc", "compiler_builtins", "rustc_std_workspace_core"];

const EXPECTED: &str = "\
disk sda is 97% full
sensor 0x2a reads 3.2
\"probe\" timed out
halted
halted (line 7)
";

#[test]
fn no_std_crates_build_without_the_std_feature_and_not_with_it() {
    let host = host_triple();
    let sysroot = match std_less_sysroot(&host) {
        Ok(sysroot) => sysroot,
        Err(missing) => {
            eprintln!("the host sysroot lacks {}; the no_std builds are skipped", missing);
            return;
        }
    };
    let sysroot_flag = format!("--sysroot={}", sysroot.display());

    let without_std = package("no-std-user", "default-features = false");
    let against_sysroot = package("no-std-user", "default-features = false").in_own_target("target-sysroot");
    let output = cargo(&against_sysroot, "build", &["--lib", "--target", &host], &sysroot_flag);
    assert!(output.status.success(), "the no_std crate does not build without std:\n{}", stderr(&output));

    let output = cargo(&without_std, "run", &["--bin", "print"], "");
    assert!(output.status.success(), "the no_std crate does not run on the host:\n{}", stderr(&output));
    assert_eq!(String::from_utf8_lossy(&output.stdout), EXPECTED);

    // A `Path` field is a type without `Display`, as any other.
    let output = cargo(&without_std, "build", &["--bin", "path_field"], "");
    let text = stderr(&output);
    assert!(!output.status.success(), "a Path field printed without the std feature:\n{}", text);
    assert!(
        text.contains("error[E0599]: the method `__tellwise_display` exists for reference `&PathBuf`")
            && text.contains("`PathBuf: std::fmt::Display`")
            && !text.contains("PathToTellwise"),
        "not the error of a type without Display:\n{}",
        text
    );

    let with_std = package("no-std-user-with-std", "").in_own_target("target-sysroot");
    let output = cargo(&with_std, "build", &["--lib", "--target", &host], &sysroot_flag);
    let text = stderr(&output);
    assert!(!output.status.success(), "built against a sysroot without std, with the std feature:\n{}", text);
    assert!(text.contains("error[E0463]: can't find crate for `std`"), "not the missing std crate:\n{}", text);
}

// The package `name` whose library is tests/crates/no_std_lib.rs, with its
// two host binaries, depending on tellwise with `keys`.
fn package(name: &str, keys: &str) -> Scratch {
    let crates = manifest_dir().join("tests").join("crates");
    let targets = format!(
        "[lib]\nname = \"no_std_user\"\npath = {}\n\n\
         [[bin]]\nname = \"print\"\npath = {}\n\n\
         [[bin]]\nname = \"path_field\"\npath = {}\n",
        toml_path(&crates.join("no_std_lib.rs")),
        toml_path(&crates.join("no_std_print.rs")),
        toml_path(&crates.join("no_std_path_field.rs")),
    );
    Scratch::isolated_with("tellwise-no-std", name, "2021", keys, &targets)
}

// `cargo SUBCOMMAND ARGS` with `rustflags` (none when empty) and nothing of
// the test run's own flags.
fn cargo(scratch: &Scratch, subcommand: &str, args: &[&str], rustflags: &str) -> Output {
    let mut command = scratch.command(subcommand, args);
    command.env_remove("CARGO_ENCODED_RUSTFLAGS").env_remove("CARGO_BUILD_TARGET");
    if rustflags.is_empty() {
        command.env_remove("RUSTFLAGS");
    } else {
        command.env("RUSTFLAGS", rustflags);
    }
    command.output().expect("run cargo")
}

fn stderr(output: &Output) -> String {
    String::from_utf8_lossy(&output.stderr).into_owned()
}

fn rustc() -> Command {
    Command::new(std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into()))
}

fn host_triple() -> String {
    let output = rustc().arg("-vV").output().expect("run rustc -vV");
    let text = String::from_utf8_lossy(&output.stdout);
    let host = text.lines().find_map(|line| line.strip_prefix("host: "));
    host.expect("rustc -vV names the host").trim().to_string()
}

// The std-less sysroot below the test target dir, made from the host's:
// the .rlib and .rmeta files of SYSROOT_CRATES, linked or copied. Names the
// first crate the host sysroot lacks.
fn std_less_sysroot(host: &str) -> Result<PathBuf, String> {
    let output = rustc().args(["--print", "sysroot"]).output().expect("run rustc --print sysroot");
    let full = PathBuf::from(String::from_utf8_lossy(&output.stdout).trim());
    let from = full.join("lib").join("rustlib").join(host).join("lib");
    let root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-no-std").join("sysroot");
    let to = root.join("lib").join("rustlib").join(host).join("lib");
    // Made anew each time: the files of an older toolchain would be found too.
    let _ = fs::remove_dir_all(&root);
    fs::create_dir_all(&to).expect("create the sysroot");
    let files: Vec<PathBuf> = match fs::read_dir(&from) {
        Ok(entries) => entries.flatten().map(|entry| entry.path()).collect(),
        Err(_) => return Err(format!("{}", from.display())),
    };
    for name in SYSROOT_CRATES {
        let prefix = format!("lib{}-", name);
        for extension in ["rlib", "rmeta"] {
            let file = files.iter().find(|file| {
                let file_name = file.file_name().map(|f| f.to_string_lossy().into_owned()).unwrap_or_default();
                file_name.starts_with(&prefix) && file.extension().map_or(false, |e| e == extension)
            });
            let file = file.ok_or_else(|| format!("the .{} of `{}` in {}", extension, name, from.display()))?;
            let copy = to.join(file.file_name().expect("a file name"));
            if fs::hard_link(file, &copy).is_err() {
                fs::copy(file, &copy).expect("copy a sysroot file");
            }
        }
    }
    Ok(root)
}
