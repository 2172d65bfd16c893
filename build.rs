// Compiles the C++ core under src/ with the system C++ compiler and links it
// into the macro, without any build-time crate: the compiler, flags and
// archiver come from the environment variables that native builds of Rust
// crates conventionally honour.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{self, Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;

// Optimised in every profile: the derive runs inside each user's compiler.
const CXX_FLAGS: &[&str] = &[
    "-std=c++17",
    "-O2",
    "-fPIC",
    "-fvisibility=hidden",
    "-fvisibility-inlines-hidden",
    "-ffunction-sections",
    "-fdata-sections",
];

const INSTALL_HINT: &str =
    "install a C++17 compiler (e.g. `apt-get install g++`) or set CXX to one";

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let target = env::var("TARGET").unwrap_or_default();
    let src = root.join("src");

    let tree = SourceTree::scan(&src);
    for file in tree.sources.iter().chain(&tree.headers) {
        println!("cargo:rerun-if-changed={}", file.display());
    }
    // A folder's entry catches files added to it later.
    for dir in &tree.folders {
        println!("cargo:rerun-if-changed={}", dir.display());
    }

    let cxx = split_command(tool_var("CXX", &target), "c++");
    let mut flags: Vec<OsString> = CXX_FLAGS.iter().map(OsString::from).collect();
    flags.push(OsString::from("-I"));
    flags.push(src.clone().into_os_string());
    if let Some(user) = tool_var("CXXFLAGS", &target) {
        flags.extend(user.to_string_lossy().split_whitespace().map(OsString::from));
    }
    let ar = split_command(tool_var("AR", &target), "ar");

    let objects = compile_all(&cxx, &flags, &tree.sources, &src, &out_dir, jobs());
    let archive = out_dir.join("libtellwise_core.a");
    archive_objects(&ar, &archive, &objects);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=tellwise_core");
    if let Some(stdlib) = cxx_stdlib() {
        println!("cargo:rustc-link-lib={}", stdlib);
    }
}

// The .cc and .h files below src/, sorted so that builds are reproducible,
// and the folders that hold them (src/ itself holds the Rust sources too, so
// only its subfolders are watched as folders).
struct SourceTree {
    sources: Vec<PathBuf>,
    headers: Vec<PathBuf>,
    folders: Vec<PathBuf>,
}

impl SourceTree {
    fn scan(src: &Path) -> SourceTree {
        let mut tree = SourceTree { sources: Vec::new(), headers: Vec::new(), folders: Vec::new() };
        let mut pending = vec![src.to_path_buf()];
        while let Some(dir) = pending.pop() {
            let entries = fs::read_dir(&dir)
                .unwrap_or_else(|e| fail(&format!("cannot read {}: {}", dir.display(), e)));
            for entry in entries {
                let path = entry
                    .unwrap_or_else(|e| fail(&format!("cannot read {}: {}", dir.display(), e)))
                    .path();
                if path.is_dir() {
                    tree.folders.push(path.clone());
                    pending.push(path);
                } else if path.extension().map_or(false, |e| e == "cc") {
                    tree.sources.push(path);
                } else if path.extension().map_or(false, |e| e == "h") {
                    tree.headers.push(path);
                }
            }
        }
        tree.sources.sort();
        tree.headers.sort();
        tree.folders.sort();
        tree
    }
}

// The first set variable of `VAR_<target>`, `VAR_<target_with_underscores>`,
// `HOST_VAR` and `VAR`; each one read is watched for changes.
fn tool_var(var: &str, target: &str) -> Option<OsString> {
    let names = [
        format!("{}_{}", var, target),
        format!("{}_{}", var, target.replace('-', "_")),
        format!("HOST_{}", var),
        var.to_string(),
    ];
    for name in &names {
        println!("cargo:rerun-if-env-changed={}", name);
        match env::var_os(name) {
            Some(value) if !value.is_empty() => return Some(value),
            _ => {}
        }
    }
    None
}

// A program and its leading arguments, as in `CXX="ccache g++"`.
fn split_command(value: Option<OsString>, default: &str) -> Vec<OsString> {
    let value = value.map(|v| v.to_string_lossy().into_owned());
    let words: Vec<OsString> = value
        .as_deref()
        .unwrap_or(default)
        .split_whitespace()
        .map(OsString::from)
        .collect();
    if words.is_empty() {
        vec![OsString::from(default)]
    } else {
        words
    }
}

fn command(words: &[OsString]) -> Command {
    let mut cmd = Command::new(&words[0]);
    cmd.args(&words[1..]);
    cmd
}

fn jobs() -> usize {
    env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .max(1)
}

// Compiles every source into its own object, `jobs` compilers at a time.
fn compile_all(
    cxx: &[OsString],
    flags: &[OsString],
    sources: &[PathBuf],
    src: &Path,
    out_dir: &Path,
    jobs: usize,
) -> Vec<PathBuf> {
    let obj_dir = out_dir.join("obj");
    // Objects of sources that no longer exist must not reach the archive.
    let _ = fs::remove_dir_all(&obj_dir);
    fs::create_dir_all(&obj_dir)
        .unwrap_or_else(|e| fail(&format!("cannot create {}: {}", obj_dir.display(), e)));
    let objects: Vec<PathBuf> = sources.iter().map(|s| obj_dir.join(object_name(s, src))).collect();

    let next = AtomicUsize::new(0);
    let mut results: Vec<(usize, io::Result<Output>)> = thread::scope(|scope| {
        let workers: Vec<_> = (0..jobs.min(sources.len()))
            .map(|_| {
                scope.spawn(|| {
                    let mut done = Vec::new();
                    loop {
                        let i = next.fetch_add(1, Ordering::Relaxed);
                        if i >= sources.len() {
                            return done;
                        }
                        let output = command(cxx)
                            .args(flags)
                            .arg("-c")
                            .arg(&sources[i])
                            .arg("-o")
                            .arg(&objects[i])
                            .output();
                        done.push((i, output));
                    }
                })
            })
            .collect();
        workers.into_iter().flat_map(|w| w.join().expect("compile worker")).collect()
    });
    results.sort_by_key(|(i, _)| *i);

    for (i, result) in results {
        match result {
            Ok(output) if output.status.success() => {}
            Ok(output) => {
                eprint!("{}", String::from_utf8_lossy(&output.stderr));
                if !supports_cxx17(cxx, out_dir) {
                    fail(&format!(
                        "`{}` cannot compile C++17; {}",
                        cxx[0].to_string_lossy(),
                        INSTALL_HINT
                    ));
                }
                fail(&format!("compiling {} failed (compiler output above)", sources[i].display()));
            }
            Err(e) if e.kind() == io::ErrorKind::NotFound => fail(&format!(
                "no C++ compiler `{}` found; {}",
                cxx[0].to_string_lossy(),
                INSTALL_HINT
            )),
            Err(e) => fail(&format!("cannot run `{}`: {}", cxx[0].to_string_lossy(), e)),
        }
    }
    objects
}

// `syntax/wire.cc` becomes `syntax-wire.o`.
fn object_name(source: &Path, src: &Path) -> String {
    let relative = source.strip_prefix(src).unwrap_or(source).with_extension("o");
    relative
        .iter()
        .map(|part| part.to_string_lossy().into_owned())
        .collect::<Vec<_>>()
        .join("-")
}

// Only asked once a compile has failed, to tell a compiler without C++17
// from an error in the sources.
fn supports_cxx17(cxx: &[OsString], out_dir: &Path) -> bool {
    let probe = out_dir.join("cxx17_probe.cc");
    if fs::write(&probe, "#if __cplusplus < 201703L\n#error no C++17\n#endif\n").is_err() {
        return true;
    }
    command(cxx)
        .args(["-std=c++17", "-fsyntax-only"])
        .arg(&probe)
        .output()
        .map_or(false, |o| o.status.success())
}

fn archive_objects(ar: &[OsString], archive: &Path, objects: &[PathBuf]) {
    let _ = fs::remove_file(archive);
    let output = command(ar).arg("crs").arg(archive).args(objects).output();
    match output {
        Ok(o) if o.status.success() => {}
        Ok(o) => {
            eprint!("{}", String::from_utf8_lossy(&o.stderr));
            fail(&format!("`{}` could not write {}", ar[0].to_string_lossy(), archive.display()));
        }
        Err(e) => fail(&format!(
            "cannot run the archiver `{}` ({}); install binutils or set AR",
            ar[0].to_string_lossy(),
            e
        )),
    }
}

// The C++ runtime to link: CXXSTDLIB if set (empty for none), else the
// platform's usual one.
fn cxx_stdlib() -> Option<String> {
    println!("cargo:rerun-if-env-changed=CXXSTDLIB");
    if let Some(value) = env::var_os("CXXSTDLIB") {
        let value = value.to_string_lossy().trim().to_string();
        return if value.is_empty() { None } else { Some(value) };
    }
    let os = env::var("CARGO_CFG_TARGET_OS").unwrap_or_default();
    let env_ = env::var("CARGO_CFG_TARGET_ENV").unwrap_or_default();
    match os.as_str() {
        "macos" | "ios" | "freebsd" | "openbsd" | "netbsd" | "dragonfly" => Some("c++".into()),
        "windows" if env_ == "msvc" => None,
        _ => Some("stdc++".into()),
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: tellwise: {}", message);
    process::exit(1)
}
