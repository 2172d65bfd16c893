// Scratch packages: user crates that the end-to-end tests write and build
// with cargo. Each package lives in its own folder below the test target dir
// and depends on tellwise by path; all of them share one target dir, so the
// derive and its C++ core are compiled once for every suite.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

/// The root of this package, where the cases and the user crates live.
pub fn manifest_dir() -> &'static Path {
    Path::new(env!("CARGO_MANIFEST_DIR"))
}

pub struct Scratch {
    pub dir: PathBuf,
    target: PathBuf,
}

// Not every suite uses every helper.
#[allow(dead_code)]
impl Scratch {
    /// Writes the package `name` in `edition`, whose manifest lists
    /// `targets` (TOML tables for its `[[bin]]` targets, with paths made by
    /// `toml_path`).
    pub fn new(name: &str, edition: &str, targets: &str) -> Scratch {
        let root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-e2e");
        let dependencies = dependency_on_tellwise("");
        Scratch::write(root.join(name), root.join("target"), edition, &dependencies, targets)
    }

    /// Like `new`, with `dependencies` (the lines of its `[dependencies]`
    /// table) in place of the dependency on tellwise.
    pub fn with_dependencies(name: &str, edition: &str, dependencies: &str, targets: &str) -> Scratch {
        let root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-e2e");
        Scratch::write(root.join(name), root.join("target"), edition, dependencies, targets)
    }

    /// Like `new`, with a target dir of its own below `group`: for builds
    /// whose environment changes how tellwise itself is built.
    pub fn isolated(group: &str, name: &str, edition: &str, targets: &str) -> Scratch {
        Scratch::isolated_with(group, name, edition, "", targets)
    }

    /// Like `isolated`, with `keys` added to the dependency on tellwise,
    /// as in `default-features = false`.
    pub fn isolated_with(group: &str, name: &str, edition: &str, keys: &str, targets: &str) -> Scratch {
        let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(group).join(name);
        let target = dir.join("target");
        Scratch::write(dir, target, edition, &dependency_on_tellwise(keys), targets)
    }

    fn write(dir: PathBuf, target: PathBuf, edition: &str, dependencies: &str, targets: &str) -> Scratch {
        let name = dir.file_name().expect("a package name").to_string_lossy().into_owned();
        fs::create_dir_all(&dir).expect("create the scratch package folder");
        let manifest = format!(
            "[package]\n\
             name = \"{name}\"\n\
             version = \"0.0.0\"\n\
             edition = \"{edition}\"\n\
             publish = false\n\
             autobins = false\n\
             autoexamples = false\n\
             autotests = false\n\
             autobenches = false\n\n\
             [dependencies]\n\
             {dependencies}\n\n\
             {targets}\n\
             # Not a member of any workspace above the scratch folder.\n\
             [workspace]\n",
            name = name,
            edition = edition,
            dependencies = dependencies,
            targets = targets,
        );
        write_if_changed(&dir.join("Cargo.toml"), &manifest);
        Scratch { dir, target }
    }

    /// The same package built in a target dir of its own, `name`, for builds
    /// whose flags would make cargo rebuild everything in the shared one.
    pub fn in_own_target(self, name: &str) -> Scratch {
        let target = self.target.with_file_name(name);
        Scratch { dir: self.dir, target }
    }

    /// Runs `cargo SUBCOMMAND ARGS` on the package, quietly and without
    /// colours, and returns what it did.
    pub fn cargo(&self, subcommand: &str, args: &[&str]) -> Output {
        self.command(subcommand, args).output().expect("run cargo")
    }

    /// The command that `cargo` runs, for a caller to add to.
    pub fn command(&self, subcommand: &str, args: &[&str]) -> Command {
        let cargo = env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
        let mut command = Command::new(cargo);
        command.arg(subcommand);
        self.prepare(&mut command, args);
        command
    }

    /// Runs `PROGRAM ARGS` (cargo, with its leading arguments and its
    /// environment set) on the package, quietly and without colours.
    pub fn run(&self, program: &mut Command, args: &[&str]) -> Output {
        self.prepare(program, args).output().expect("run cargo")
    }

    fn prepare<'c>(&self, program: &'c mut Command, args: &[&str]) -> &'c mut Command {
        program
            .arg("--quiet")
            .arg("--offline")
            .args(["--color", "never"])
            .arg("--manifest-path")
            .arg(self.dir.join("Cargo.toml"))
            .arg("--target-dir")
            .arg(&self.target)
            .args(args)
            .current_dir(&self.dir)
    }

    /// Builds the dependency alone, so that its build output never mixes
    /// with the output of a case.
    pub fn build_tellwise(&self) {
        let output = self.cargo("build", &["--package", "tellwise"]);
        assert!(
            output.status.success(),
            "tellwise does not build:\n{}",
            String::from_utf8_lossy(&output.stderr)
        );
    }
}

/// The first line of `rustc --version` of the compiler that the scratch
/// builds use, as cargo picks it: `RUSTC` if set, else the rustc next to the
/// cargo that runs the tests, else `rustc` on the PATH.
#[allow(dead_code)]
pub fn rustc_version() -> String {
    let rustc = match env::var_os("RUSTC").filter(|rustc| !rustc.is_empty()) {
        Some(rustc) => PathBuf::from(rustc),
        None => env::var_os("CARGO")
            .map(|cargo| Path::new(&cargo).with_file_name(format!("rustc{}", env::consts::EXE_SUFFIX)))
            .filter(|rustc| rustc.is_file())
            .unwrap_or_else(|| PathBuf::from("rustc")),
    };
    let output = Command::new(&rustc).arg("--version").output().expect("run rustc --version");
    assert!(output.status.success(), "{} --version failed", rustc.display());
    let text = String::from_utf8_lossy(&output.stdout);
    text.lines().next().unwrap_or_default().to_string()
}

/// The dependency on this checkout of tellwise, with `keys` added to it
/// (as in `default-features = false`).
pub fn dependency_on_tellwise(keys: &str) -> String {
    let keys = if keys.is_empty() { String::new() } else { format!(", {}", keys) };
    format!("tellwise = {{ path = {}{} }}", toml_path(manifest_dir()), keys)
}

/// A path as a TOML basic string.
pub fn toml_path(path: &Path) -> String {
    let text = path.to_str().expect("a UTF-8 path");
    format!("\"{}\"", text.replace('\\', "\\\\").replace('"', "\\\""))
}

// Rewriting an unchanged manifest would make cargo look at the package anew.
fn write_if_changed(path: &Path, content: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(content) {
        fs::write(path, content).expect("write the scratch manifest");
    }
}
