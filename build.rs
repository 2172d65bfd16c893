// Compiles the C++ core under src/ with the system C++ compiler and links it
// into the macro, without any build-time crate: the compiler, flags and
// archiver come from the environment variables that native builds of Rust
// crates conventionally honour.
//
// Every clean build of a user's project pays for this, so the sources are
// compiled as one unity unit per job, each including several .cc files:
// compiled one by one, most of the time of a small file goes to parsing the
// standard headers and generating the same template code again. (The CMake
// build compiles the whole core as one unit too, so two files that define the
// same internal name are caught there, not in a user's build.)

use std::env;
use std::ffi::OsString;
use std::fs::{self, File};
use std::io::ErrorKind;
use std::path::{Path, PathBuf};
use std::process::{self, Child, Command, Stdio};

// Optimised in every profile, since the derive runs inside each user's
// compiler. -Og rather than -O1 or -O2: on GCC it builds the core in about
// two thirds of the time of -O1 (which every clean build pays), while a
// derive stays well under a millisecond (Clang treats -Og as -O1).
const CXX_FLAGS: &[&str] = &[
    "-std=c++17",
    "-Og",
    "-fPIC",
    "-fvisibility=hidden",
    "-fvisibility-inlines-hidden",
    "-ffunction-sections",
    "-fdata-sections",
];

const INSTALL_HINT: &str = "install a C++17 compiler (e.g. `apt-get install g++`) or set CXX to one";

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let target = env::var("TARGET").unwrap_or_default();
    let src = root.join("src");

    let mut sources = Vec::new();
    scan(&src, &mut sources);
    insertion_sort(&mut sources, |a, b| a < b);

    let cxx = split_command(tool_var("CXX", &target), "c++");
    let mut flags: Vec<OsString> = CXX_FLAGS.iter().map(OsString::from).collect();
    flags.push(OsString::from("-I"));
    flags.push(src.clone().into_os_string());
    if let Some(user) = tool_var("CXXFLAGS", &target) {
        flags.extend(user.to_string_lossy().split_whitespace().map(OsString::from));
    }
    let ar = split_command(tool_var("AR", &target), "ar");

    let obj_dir = out_dir.join("obj");
    // Objects of an earlier build must not reach the archive.
    let _ = fs::remove_dir_all(&obj_dir);
    if let Err(e) = fs::create_dir_all(&obj_dir) {
        fail(&format!("cannot create {}: {}", obj_dir.display(), e));
    }
    let units = plan_units(&src, &sources, &obj_dir, jobs());
    let running: Vec<Child> = units.iter().map(|unit| spawn(&cxx, &flags, unit)).collect();
    for (unit, mut child) in units.iter().zip(running) {
        if !child.wait().map_or(false, |status| status.success()) {
            report_failure(&cxx, unit, &obj_dir);
        }
    }

    let archive = out_dir.join("libtellwise_core.a");
    let objects: Vec<&PathBuf> = units.iter().map(|unit| &unit.object).collect();
    archive_objects(&ar, &archive, &objects);
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=tellwise_core");
    if let Some(stdlib) = cxx_stdlib() {
        println!("cargo:rustc-link-lib={}", stdlib);
    }
}

// Collects the .cc files below `src` (as paths relative to it), except the
// source-text side in src/syntax/text/, and watches every .cc and .h file,
// and every subfolder so that files added to it are seen. src/ itself holds
// the Rust sources too, so it is not watched whole.
fn scan(src: &Path, sources: &mut Vec<PathBuf>) {
    let text_side = src.join("syntax").join("text");
    let mut pending = vec![src.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries = match fs::read_dir(&dir) {
            Ok(entries) => entries,
            Err(e) => fail(&format!("cannot read {}: {}", dir.display(), e)),
        };
        for entry in entries.flatten() {
            let path = entry.path();
            let ext = path.extension().and_then(|e| e.to_str()).unwrap_or("");
            if path.is_dir() {
                // Reading and printing source text serves the tests and the
                // expander only: the derive receives tokens, never text.
                if path != text_side {
                    println!("cargo:rerun-if-changed={}", path.display());
                    pending.push(path);
                }
            } else if ext == "cc" || ext == "h" {
                println!("cargo:rerun-if-changed={}", path.display());
                if ext == "cc" {
                    sources.push(path.strip_prefix(src).unwrap_or(&path).to_path_buf());
                }
            }
        }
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
    let text = value.map(|v| v.to_string_lossy().into_owned()).unwrap_or_default();
    let mut words: Vec<OsString> = text.split_whitespace().map(OsString::from).collect();
    if words.is_empty() {
        words.push(OsString::from(default));
    }
    words
}

fn command(words: &[OsString]) -> Command {
    let mut cmd = Command::new(&words[0]);
    cmd.args(&words[1..]);
    cmd
}

fn jobs() -> usize {
    let n = env::var("NUM_JOBS").ok().and_then(|n| n.parse::<usize>().ok());
    n.unwrap_or(1).max(1)
}

// One compiler run: a unity file that includes several .cc files, the object
// it makes and the log of the compiler's messages.
struct Unit {
    input: PathBuf,
    object: PathBuf,
    log: PathBuf,
}

// One unit per job, balanced by size: each file, largest first, joins the
// unit with the fewest bytes so far (bytes balanced the units' compile times
// better than lines or statements). Each unit includes its files in path
// order, so the build does not depend on the order the folders were read.
fn plan_units(src: &Path, sources: &[PathBuf], obj_dir: &Path, jobs: usize) -> Vec<Unit> {
    let count = jobs.min(sources.len()).max(1);
    let mut sized: Vec<(u64, &PathBuf)> = sources
        .iter()
        .map(|s| (fs::metadata(src.join(s)).map_or(0, |m| m.len()), s))
        .collect();
    insertion_sort(&mut sized, |a, b| a.0 > b.0 || (a.0 == b.0 && a.1 < b.1));
    let mut groups: Vec<(u64, Vec<&PathBuf>)> = vec![(0, Vec::new()); count];
    for (size, source) in sized {
        let lightest = (0..count).min_by_key(|&i| groups[i].0).unwrap_or(0);
        groups[lightest].0 += size;
        groups[lightest].1.push(source);
    }
    let mut units = Vec::new();
    for (i, (_, mut group)) in groups.into_iter().enumerate() {
        insertion_sort(&mut group, |a, b| a < b);
        let input = obj_dir.join(format!("unity{}.cc", i));
        let text: String = group.iter().map(|s| format!("#include \"{}\"\n", slashed(s))).collect();
        if let Err(e) = fs::write(&input, text) {
            fail(&format!("cannot write {}: {}", input.display(), e));
        }
        units.push(Unit {
            input,
            object: obj_dir.join(format!("unity{}.o", i)),
            log: obj_dir.join(format!("unity{}.log", i)),
        });
    }
    units
}

fn spawn(cxx: &[OsString], flags: &[OsString], unit: &Unit) -> Child {
    let log = match File::create(&unit.log) {
        Ok(log) => log,
        Err(e) => fail(&format!("cannot write {}: {}", unit.log.display(), e)),
    };
    let child = command(cxx)
        .args(flags)
        .arg("-c")
        .arg(&unit.input)
        .arg("-o")
        .arg(&unit.object)
        .stdout(Stdio::null())
        .stderr(log)
        .spawn();
    match child {
        Ok(child) => child,
        Err(e) if e.kind() == ErrorKind::NotFound => {
            fail(&format!("no C++ compiler `{}` found; {}", name(cxx), INSTALL_HINT))
        }
        Err(e) => fail(&format!("cannot run `{}`: {}", name(cxx), e)),
    }
}

// A unit failed: a compiler without C++17 gets the one-line hint, anything
// else shows the compiler's own messages.
fn report_failure(cxx: &[OsString], unit: &Unit, obj_dir: &Path) -> ! {
    let log = fs::read_to_string(&unit.log).unwrap_or_default();
    eprint!("{}", log);
    if !supports_cxx17(cxx, obj_dir) {
        fail(&format!("`{}` cannot compile C++17; {}", name(cxx), INSTALL_HINT));
    }
    fail(&format!("compiling {} failed (compiler output above)", unit.input.display()))
}

fn supports_cxx17(cxx: &[OsString], obj_dir: &Path) -> bool {
    let probe = obj_dir.join("cxx17_probe.cc");
    if fs::write(&probe, "#if __cplusplus < 201703L\n#error no C++17\n#endif\n").is_err() {
        return true;
    }
    command(cxx)
        .args(["-std=c++17", "-fsyntax-only"])
        .arg(&probe)
        .stderr(Stdio::null())
        .status()
        .map_or(false, |s| s.success())
}

fn name(cxx: &[OsString]) -> String {
    cxx[0].to_string_lossy().into_owned()
}

// The path as an #include spells it.
fn slashed(path: &Path) -> String {
    let mut text = String::new();
    for part in path.iter() {
        if !text.is_empty() {
            text.push('/');
        }
        text.push_str(&part.to_string_lossy());
    }
    text
}

// Sorts a few dozen paths. The standard library's sorts are generic code
// that this script would compile once per element type: with `join`, a
// fifth of its compile time, which every clean build pays before anything
// else starts. An insertion sort is a few instructions.
fn insertion_sort<T>(items: &mut [T], less: impl Fn(&T, &T) -> bool) {
    for i in 1..items.len() {
        let mut j = i;
        while j > 0 && less(&items[j], &items[j - 1]) {
            items.swap(j, j - 1);
            j -= 1;
        }
    }
}

fn archive_objects(ar: &[OsString], archive: &Path, objects: &[&PathBuf]) {
    let _ = fs::remove_file(archive);
    let status = command(ar).arg("crs").arg(archive).args(objects).status();
    match status {
        Ok(s) if s.success() => {}
        Ok(_) => fail(&format!("`{}` could not write {}", name(ar), archive.display())),
        Err(e) => fail(&format!("cannot run the archiver `{}` ({}); install binutils or set AR", name(ar), e)),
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
    let target_env = env::var("CARGO_CFG_TARGET_ENV").unwrap_or_default();
    match os.as_str() {
        "macos" | "ios" | "freebsd" | "openbsd" | "netbsd" | "dragonfly" => Some("c++".into()),
        "windows" if target_env == "msvc" => None,
        _ => Some("stdc++".into()),
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: tellwise: {}", message);
    process::exit(1)
}
