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

// The two compiler families, each with its own command line of the same
// meaning: C++17, exceptions on, optimised in every profile (the derive runs
// inside each user's compiler), quiet, one object per unit.
#[derive(Clone, Copy, PartialEq, Eq)]
enum Family {
    // GCC, Clang, Apple Clang, MinGW: `c++`, `g++`, `clang++`, ...
    Gnu,
    // `cl.exe` and `clang-cl`.
    Msvc,
}

// -Og rather than -O1 or -O2: on GCC it builds the core in about two thirds
// of the time of -O1 (which every clean build pays), while a derive stays
// well under a millisecond (Clang treats -Og as -O1).
const GNU_FLAGS: &[&str] = &[
    "-std=c++17",
    "-Og",
    "-fvisibility=hidden",
    "-fvisibility-inlines-hidden",
    "-ffunction-sections",
    "-fdata-sections",
];
// Position-independent code, which Windows has no use for.
const GNU_PIC_FLAGS: &[&str] = &["-fPIC"];
// After the user's flags: an LTO object holds no machine code, and the macro
// library linked from it would lack the entry.
const GNU_LAST_FLAGS: &[&str] = &["-fno-lto"];

// Instrumentation in the user's flags, each with the flag that turns it off
// again after them: the macro library is loaded by the compiler, which has
// none of the runtimes (gcov, profiling, sanitizers) that instrumented code
// calls, so the library would not load. GCC and Clang both accept each
// negation, except `-fno-profile-instr-generate` and `-fno-coverage-mapping`,
// which follow flags that only Clang accepts anyway. An empty negation is
// the flag itself with `-fno-` for `-f`, value and all.
const GNU_INSTRUMENTATION: &[(&str, &str)] = &[
    ("-fprofile-arcs", "-fno-profile-arcs"),
    ("-ftest-coverage", "-fno-test-coverage"),
    ("-fprofile-generate", "-fno-profile-generate"),
    ("-fprofile-instr-generate", "-fno-profile-instr-generate"),
    ("-fcoverage-mapping", "-fno-coverage-mapping"),
    ("-fsanitize", "-fno-sanitize=all"),
    ("-fsanitize-coverage", ""),
];
// `--coverage` is left out of the user's flags instead: neither compiler
// lets a later flag turn it off.
const GNU_UNNEGATABLE: &[&str] = &["--coverage", "-coverage"];

// /O1 is MSVC's cheaper optimisation level, the nearest to -Og; /Gy (in it)
// is its -ffunction-sections. Sources are UTF-8.
const MSVC_FLAGS: &[&str] = &["/nologo", "/std:c++17", "/EHsc", "/O1", "/utf-8"];
// The C runtime the Rust side links: dynamic unless `crt-static`.
const MSVC_DYNAMIC_CRT: &str = "/MD";
const MSVC_STATIC_CRT: &str = "/MT";
// No whole-program optimisation, for the same reason as -fno-lto.
const MSVC_LAST_FLAGS: &[&str] = &["/GL-"];

const GNU_INSTALL_HINT: &str = "install a C++17 compiler (e.g. `apt-get install g++`) or set CXX to one";
const MSVC_INSTALL_HINT: &str =
    "install the Visual Studio C++ build tools and build from a developer prompt, or set CXX to a C++17 compiler";

// What the build script knows of the target, from cargo's variables.
struct Target {
    triple: String,
    os: String,
    env: String,
    crt_static: bool,
}

impl Target {
    fn from_env() -> Target {
        let triple = env::var("TARGET").unwrap_or_default();
        let os = env::var("CARGO_CFG_TARGET_OS").unwrap_or_default();
        let env = env::var("CARGO_CFG_TARGET_ENV").unwrap_or_default();
        let features = env::var("CARGO_CFG_TARGET_FEATURE").unwrap_or_default();
        let crt_static = features.split(',').any(|f| f == "crt-static");
        Target { triple, os, env, crt_static }
    }

    fn is_msvc(&self) -> bool {
        self.env == "msvc" || (self.env.is_empty() && self.triple.ends_with("-msvc"))
    }
}

// The compiler, its family and the archiver.
struct Toolchain {
    family: Family,
    cxx: Vec<OsString>,
    ar: Vec<OsString>,
}

impl Toolchain {
    fn find(target: &Target) -> Toolchain {
        let default_cxx = if target.is_msvc() { "cl.exe" } else { "c++" };
        let cxx = split_command(tool_var("CXX", &target.triple), default_cxx);
        let compiler = program_name(&cxx);
        let family = if compiler == "cl" || compiler == "clang-cl" { Family::Msvc } else { Family::Gnu };
        // The archive format follows the target: the MSVC linker reads lib.exe's.
        let default_ar = if !target.is_msvc() {
            "ar"
        } else if compiler.starts_with("clang") {
            "llvm-lib"
        } else {
            "lib.exe"
        };
        let ar = split_command(tool_var("AR", &target.triple), default_ar);
        Toolchain { family, cxx, ar }
    }

    // The flags of every compiler run, before the input and the output.
    fn flags(&self, target: &Target, include: &Path) -> Vec<OsString> {
        let mut flags: Vec<OsString> = Vec::new();
        let mut add = |list: &[&str]| flags.extend(list.iter().map(OsString::from));
        match self.family {
            Family::Gnu => {
                add(GNU_FLAGS);
                if target.os != "windows" {
                    add(GNU_PIC_FLAGS);
                }
                flags.push("-I".into());
                flags.push(include.into());
            }
            Family::Msvc => {
                add(MSVC_FLAGS);
                add(&[if target.crt_static { MSVC_STATIC_CRT } else { MSVC_DYNAMIC_CRT }]);
                flags.push(joined("/I", include));
            }
        }
        if let Some(user) = tool_var("CXXFLAGS", &target.triple) {
            let mut negations: Vec<OsString> = Vec::new();
            for word in user.to_string_lossy().split_whitespace() {
                if self.family == Family::Gnu {
                    if GNU_UNNEGATABLE.contains(&word) {
                        continue;
                    }
                    if let Some(negation) = gnu_negation(word) {
                        if !negations.contains(&negation) {
                            negations.push(negation);
                        }
                    }
                }
                flags.push(word.into());
            }
            flags.extend(negations);
        }
        flags.extend(self.last_flags().iter().map(OsString::from));
        flags
    }

    fn last_flags(&self) -> &'static [&'static str] {
        match self.family {
            Family::Gnu => GNU_LAST_FLAGS,
            Family::Msvc => MSVC_LAST_FLAGS,
        }
    }

    fn object_name(&self, stem: &str) -> String {
        match self.family {
            Family::Gnu => format!("{}.o", stem),
            Family::Msvc => format!("{}.obj", stem),
        }
    }

    // The compiler with `flags`, compiling `input` to `object`.
    fn compile(&self, flags: &[OsString], input: &Path, object: &Path) -> Command {
        let mut cmd = command(&self.cxx);
        cmd.args(flags);
        match self.family {
            Family::Gnu => cmd.arg("-c").arg(input).arg("-o").arg(object),
            Family::Msvc => cmd.arg("/c").arg(input).arg(joined("/Fo", object)),
        };
        cmd
    }

    // The compiler checking `probe` for C++17 without compiling it.
    fn syntax_check(&self, probe: &Path) -> Command {
        let mut cmd = command(&self.cxx);
        match self.family {
            Family::Gnu => cmd.args(["-std=c++17", "-fsyntax-only"]),
            Family::Msvc => cmd.args(["/nologo", "/std:c++17", "/Zs"]),
        };
        cmd.arg(probe);
        cmd
    }

    fn install_hint(&self) -> &'static str {
        match self.family {
            Family::Gnu => GNU_INSTALL_HINT,
            Family::Msvc => MSVC_INSTALL_HINT,
        }
    }

    // The archiver writing `objects` to `archive`: lib.exe's command line
    // for `lib` and `llvm-lib`, ar's for anything else.
    fn archive(&self, archive: &Path, objects: &[&PathBuf]) -> Command {
        let mut cmd = command(&self.ar);
        let archiver = program_name(&self.ar);
        if archiver == "lib" || archiver == "llvm-lib" {
            cmd.arg("/nologo").arg(joined("/OUT:", archive));
        } else {
            cmd.arg("crs").arg(archive);
        }
        cmd.args(objects);
        cmd
    }
}

// The archive's file name where the target's linker looks for it.
fn archive_name(target: &Target) -> &'static str {
    if target.is_msvc() {
        "tellwise_core.lib"
    } else {
        "libtellwise_core.a"
    }
}

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let target = Target::from_env();
    let src = root.join("src");

    let mut sources = Vec::new();
    scan(&src, &mut sources);
    insertion_sort(&mut sources, |a, b| a < b);

    // Checked first: a build that cannot give a loadable macro stops before
    // any work.
    let stdlib = cxx_stdlib(&target);
    let tools = Toolchain::find(&target);
    let flags = tools.flags(&target, &src);

    let obj_dir = out_dir.join("obj");
    // Objects of an earlier build must not reach the archive.
    let _ = fs::remove_dir_all(&obj_dir);
    if let Err(e) = fs::create_dir_all(&obj_dir) {
        fail(&format!("cannot create {}: {}", obj_dir.display(), e));
    }
    let units = plan_units(&src, &sources, &obj_dir, jobs(), &tools);
    let running: Vec<Child> = units.iter().map(|unit| spawn(&tools, &flags, unit)).collect();
    for (unit, mut child) in units.iter().zip(running) {
        if !child.wait().map_or(false, |status| status.success()) {
            report_failure(&tools, unit, &obj_dir);
        }
    }

    let archive = out_dir.join(archive_name(&target));
    let objects: Vec<&PathBuf> = units.iter().map(|unit| &unit.object).collect();
    archive_objects(&tools, &archive, &objects);
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=tellwise_core");
    if let Some(stdlib) = stdlib {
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
// `HOST_VAR` and `VAR`, where an empty value counts as unset; each one read
// is watched for changes.
fn tool_var(var: &str, target: &str) -> Option<OsString> {
    lookup(var, target, false).map(|(_, value)| value)
}

// The same lookup, returning the name found too; with `keep_empty`, an
// empty value is found like any other.
fn lookup(var: &str, target: &str, keep_empty: bool) -> Option<(String, OsString)> {
    let names = [
        format!("{}_{}", var, target),
        format!("{}_{}", var, target.replace('-', "_")),
        format!("HOST_{}", var),
        var.to_string(),
    ];
    for name in names {
        println!("cargo:rerun-if-env-changed={}", name);
        match env::var_os(&name) {
            Some(value) if keep_empty || !value.is_empty() => return Some((name, value)),
            _ => {}
        }
    }
    None
}

// The flag that turns off the instrumentation `word` asks for, if it asks
// for any: `word` is one of GNU_INSTRUMENTATION's flags, alone or with a
// value (`-fprofile-generate=DIR`, `-fsanitize=address`).
fn gnu_negation(word: &str) -> Option<OsString> {
    for (flag, negation) in GNU_INSTRUMENTATION {
        let rest = match word.strip_prefix(flag) {
            Some(rest) => rest,
            None => continue,
        };
        if !rest.is_empty() && !rest.starts_with('=') {
            continue;
        }
        if negation.is_empty() {
            let mut own = OsString::from("-fno-");
            own.push(&word[2..]);
            return Some(own);
        }
        return Some(OsString::from(negation));
    }
    None
}

// A value that names an existing file is the program, whole (it may hold
// spaces: `/opt/my tools/g++`); any other is a program and its leading
// arguments, as in `CXX="ccache g++"`.
fn split_command(value: Option<OsString>, default: &str) -> Vec<OsString> {
    let value = value.unwrap_or_default();
    if Path::new(&value).is_file() {
        return vec![value];
    }
    let mut words: Vec<OsString> = value.to_string_lossy().split_whitespace().map(OsString::from).collect();
    if words.is_empty() {
        words.push(OsString::from(default));
    }
    words
}

// The tool a command runs, lower case and without `.exe`: its last word that
// is not an option, so that `ccache g++` and `g++ -m64` both name `g++`.
fn program_name(words: &[OsString]) -> String {
    let word = words.iter().rev().find(|w| !w.to_string_lossy().starts_with('-')).unwrap_or(&words[0]);
    let file = Path::new(word).file_name().map(|f| f.to_string_lossy().to_lowercase()).unwrap_or_default();
    file.strip_suffix(".exe").map(str::to_string).unwrap_or(file)
}

// An MSVC-style option whose value is glued to it, as in `/Fo` + path.
fn joined(option: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(option);
    arg.push(path);
    arg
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
fn plan_units(src: &Path, sources: &[PathBuf], obj_dir: &Path, jobs: usize, tools: &Toolchain) -> Vec<Unit> {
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
            object: obj_dir.join(tools.object_name(&format!("unity{}", i))),
            log: obj_dir.join(format!("unity{}.log", i)),
        });
    }
    units
}

fn spawn(tools: &Toolchain, flags: &[OsString], unit: &Unit) -> Child {
    let log = match File::create(&unit.log) {
        Ok(log) => log,
        Err(e) => fail(&format!("cannot write {}: {}", unit.log.display(), e)),
    };
    // cl.exe writes its messages to standard output.
    let stdout = match log.try_clone() {
        Ok(out) => Stdio::from(out),
        Err(_) => Stdio::null(),
    };
    let child = tools.compile(flags, &unit.input, &unit.object).stdout(stdout).stderr(log).spawn();
    match child {
        Ok(child) => child,
        Err(e) if e.kind() == ErrorKind::NotFound => {
            fail(&format!("no C++ compiler `{}` found; {}", name(&tools.cxx), tools.install_hint()))
        }
        Err(e) => fail(&format!("cannot run `{}`: {}", name(&tools.cxx), e)),
    }
}

// A unit failed: a compiler without C++17 gets the one-line hint, anything
// else shows the compiler's own messages.
fn report_failure(tools: &Toolchain, unit: &Unit, obj_dir: &Path) -> ! {
    let log = fs::read_to_string(&unit.log).unwrap_or_default();
    eprint!("{}", log);
    if !supports_cxx17(tools, obj_dir) {
        fail(&format!("`{}` cannot compile C++17; {}", name(&tools.cxx), tools.install_hint()));
    }
    fail(&format!("compiling {} failed (compiler output above)", unit.input.display()))
}

// MSVC reports its language level in `_MSVC_LANG`: its `__cplusplus` stays
// 199711L without /Zc:__cplusplus.
const CXX17_PROBE: &str = "\
#if defined(_MSVC_LANG) ? _MSVC_LANG < 201703L : __cplusplus < 201703L
#error no C++17
#endif
";

fn supports_cxx17(tools: &Toolchain, obj_dir: &Path) -> bool {
    let probe = obj_dir.join("cxx17_probe.cc");
    if fs::write(&probe, CXX17_PROBE).is_err() {
        return true;
    }
    tools
        .syntax_check(&probe)
        .stdout(Stdio::null())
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

fn archive_objects(tools: &Toolchain, archive: &Path, objects: &[&PathBuf]) {
    let _ = fs::remove_file(archive);
    let status = tools.archive(archive, objects).status();
    let ar = name(&tools.ar);
    match status {
        Ok(s) if s.success() => {}
        Ok(_) => fail(&format!("`{}` could not write {}", ar, archive.display())),
        Err(e) => fail(&format!("cannot run the archiver `{}` ({}); install binutils or set AR", ar, e)),
    }
}

// The C++ runtime the target links by default: none for MSVC, whose
// compiler names its runtime in the objects.
fn default_stdlib(target: &Target) -> Option<&'static str> {
    match target.os.as_str() {
        "macos" | "ios" | "freebsd" | "openbsd" | "netbsd" | "dragonfly" => Some("c++"),
        _ if target.is_msvc() => None,
        _ => Some("stdc++"),
    }
}

// The C++ runtime to link: CXXSTDLIB (looked up as the other variables) if
// set, else the target's usual one. A macro library is loaded by the
// compiler on its own, so nothing else could supply the runtime: an empty
// CXXSTDLIB, where the target needs one, stops here rather than leaving a
// library that fails to load.
fn cxx_stdlib(target: &Target) -> Option<String> {
    let default = default_stdlib(target);
    let (name, value) = match lookup("CXXSTDLIB", &target.triple, true) {
        Some((name, value)) => (name, value.to_string_lossy().trim().to_string()),
        None => return default.map(str::to_string),
    };
    match default {
        Some(usual) if value.is_empty() => fail(&format!(
            "{} is empty, but the macro needs a C++ runtime; unset it or name one ({}={})",
            name, name, usual
        )),
        _ if value.is_empty() => None,
        _ => Some(value),
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: tellwise: {}", message);
    process::exit(1)
}
