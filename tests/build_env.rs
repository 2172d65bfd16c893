// Build settings that used to give a macro library the compiler could not
// load, each tried in a real build: a user crate, in a target dir of its
// own, built and run by cargo with the setting in its environment. A setting
// either gives a program that prints its text, or stops in tellwise's build
// script with one line that says what to change.
#![cfg(unix)]

#[path = "crates/scratch.rs"]
#[allow(dead_code)]
mod scratch;

use scratch::{toml_path, Scratch};
use std::ffi::OsString;
use std::fs;
use std::path::Path;

const PROGRAM: &str = "\
/// built with {0}
#[derive(tellwise::Display)]
struct Built(&'static str);

fn main() {
    println!(\"{}\", Built(env!(\"CARGO_PKG_NAME\")));
}
";

// The variables of the build script that a case may set; every other one is
// removed, so that the environment of the test run does not leak in.
const TOOL_VARIABLES: &[&str] = &["CXX", "HOST_CXX", "CXXFLAGS", "HOST_CXXFLAGS", "AR", "HOST_AR", "CXXSTDLIB"];

enum Expect {
    // The program builds and prints "built with NAME".
    Prints,
    // The build stops with one `error: tellwise:` line holding this text.
    Stops(&'static str),
}

// A user crate `name` built with `vars` set.
struct Case {
    name: &'static str,
    vars: Vec<(&'static str, OsString)>,
    expect: Expect,
}

fn case(name: &'static str, vars: &[(&'static str, &OsString)], expect: Expect) -> Case {
    Case { name, vars: vars.iter().map(|(k, v)| (*k, (*v).clone())).collect(), expect }
}

#[test]
fn build_settings_give_a_loadable_macro_or_one_line() {
    // A compiler and an archiver whose paths hold a space.
    let spaced = Path::new(env!("CARGO_TARGET_TMPDIR")).join("my tools");
    fs::create_dir_all(&spaced).expect("create the folder of the linked tools");
    let spaced_cxx = link_tool(&spaced, "g++");
    let spaced_ar = link_tool(&spaced, "ar");

    let os = |text: &str| OsString::from(text);
    let cases = [
        case("lto-gcc", &[("CXX", &os("g++")), ("CXXFLAGS", &os("-flto"))], Expect::Prints),
        case("lto-auto", &[("CXX", &os("g++")), ("CXXFLAGS", &os("-O2 -flto=auto"))], Expect::Prints),
        case("lto-clang", &[("CXX", &os("clang++")), ("CXXFLAGS", &os("-flto=thin"))], Expect::Prints),
        case("spaced-paths", &[("CXX", &spaced_cxx), ("AR", &spaced_ar)], Expect::Prints),
        // Not a file: a program and its leading arguments.
        case("wrapped-compiler", &[("CXX", &os("env g++")), ("AR", &os("env ar"))], Expect::Prints),
        case(
            "empty-cxxstdlib",
            &[("CXXSTDLIB", &os(""))],
            Expect::Stops("CXXSTDLIB is empty, but the macro needs a C++ runtime; unset it or name one (CXXSTDLIB=stdc++)"),
        ),
        case(
            "missing-compiler",
            &[("CXX", &os("/nonexistent/my tools/g++"))],
            Expect::Stops("no C++ compiler `/nonexistent/my` found; install a C++17 compiler"),
        ),
    ];

    let mut failures = Vec::new();
    for case in &cases {
        if let Err(failure) = run_case(case) {
            failures.push(format!("{}: {}", case.name, failure));
        }
    }
    assert!(failures.is_empty(), "\n\n{}", failures.join("\n\n"));
}

fn link_tool(folder: &Path, tool: &str) -> OsString {
    let link = folder.join(tool);
    let _ = fs::remove_file(&link);
    let program = which(tool).unwrap_or_else(|| panic!("no `{}` on the PATH", tool));
    std::os::unix::fs::symlink(program, &link).expect("link the tool");
    link.into_os_string()
}

fn which(tool: &str) -> Option<std::path::PathBuf> {
    let path = std::env::var_os("PATH")?;
    std::env::split_paths(&path).map(|dir| dir.join(tool)).find(|candidate| candidate.is_file())
}

fn run_case(case: &Case) -> Result<(), String> {
    build_and_run(&package(case.name), case.name, &case.vars, &case.expect)
}

// The package `name`, whose one binary prints "built with NAME", in a
// target dir of its own.
fn package(name: &str) -> Scratch {
    let source = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-build-env").join(format!("{}.rs", name));
    fs::create_dir_all(source.parent().expect("a folder")).expect("create the source folder");
    fs::write(&source, PROGRAM).expect("write the program");
    let target = format!("[[bin]]\nname = \"{}\"\npath = {}\n", name, toml_path(&source));
    Scratch::isolated("tellwise-build-env", name, "2021", &target)
}

// Instrumenting flags in CXXFLAGS, with the compilers that accept them: the
// core is built without the instrumentation, whose runtime the compiler
// that loads the macro does not have. One package, a target dir per case.
#[test]
fn instrumented_cxxflags_give_a_loadable_macro() {
    const FLAGS: &[(&str, &str)] = &[
        ("g++", "--coverage"),
        ("g++", "-fprofile-generate"),
        ("g++", "-fsanitize=address"),
        ("g++", "-fsanitize=undefined"),
        ("clang++", "--coverage"),
        ("clang++", "-fprofile-generate"),
        ("clang++", "-fprofile-instr-generate -fcoverage-mapping"),
        ("clang++", "-fsanitize=address"),
        ("clang++", "-fsanitize=undefined"),
        ("clang++", "-fsanitize-coverage=trace-pc-guard"),
    ];
    let name = "instrumented";
    let mut failures = Vec::new();
    for (index, (cxx, flags)) in FLAGS.iter().enumerate() {
        let scratch = package(name).in_own_target(&format!("target-{}", index));
        let vars = [("CXX", OsString::from(cxx)), ("CXXFLAGS", OsString::from(flags))];
        if let Err(failure) = build_and_run(&scratch, name, &vars, &Expect::Prints) {
            failures.push(format!("CXX={} CXXFLAGS={:?}: {}", cxx, flags, failure));
        }
    }
    assert!(failures.is_empty(), "\n\n{}", failures.join("\n\n"));
}

// Builds and runs the package's binary `name` with `vars` set.
fn build_and_run(scratch: &Scratch, name: &str, vars: &[(&str, OsString)], expect: &Expect) -> Result<(), String> {
    let mut run = scratch.command("run", &[]);
    for var in TOOL_VARIABLES {
        run.env_remove(var);
    }
    run.envs(vars.iter().map(|(k, v)| (k, v)));
    let output = run.output().expect("run cargo");
    let stdout = String::from_utf8_lossy(&output.stdout);
    let stderr = String::from_utf8_lossy(&output.stderr);
    // Cargo indents the build script's output.
    let ours: Vec<&str> =
        stderr.lines().map(str::trim_start).filter(|line| line.starts_with("error: tellwise:")).collect();
    match expect {
        Expect::Prints if output.status.success() && stdout == format!("built with {}\n", name) => Ok(()),
        Expect::Prints => Err(format!("does not print its text\n--- stdout\n{}--- stderr\n{}", stdout, stderr)),
        Expect::Stops(text) if !output.status.success() && ours.len() == 1 && ours[0].contains(text) => Ok(()),
        Expect::Stops(text) => Err(format!("must stop with one line holding {:?}\n--- stderr\n{}", text, stderr)),
    }
}
