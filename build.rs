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
// same internal name are caught there, not in a user's build.) The units run
// side by side only as far as cargo's jobserver lends this script jobs.
//
// This script is compiled before anything else of the macro, so it is
// written to compile cheaply: plain loops and `push_str` instead of
// formatting macros, iterator chains, sorts and closures, whose generic code
// rustc would instantiate here for every type they meet. Loops index their
// slices for the same reason: a slice iterator is compiled once per element
// type.
#![allow(clippy::needless_range_loop, clippy::same_item_push)]

use std::env;
use std::ffi::{OsStr, OsString};
use std::fs::{self, File};
use std::io::{ErrorKind, Write};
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
        let features = var("CARGO_CFG_TARGET_FEATURE");
        let crt_static = list_holds(&features, b',', "crt-static");
        Target { triple: var("TARGET"), os: var("CARGO_CFG_TARGET_OS"), env: var("CARGO_CFG_TARGET_ENV"), crt_static }
    }

    fn is_msvc(&self) -> bool {
        self.env == "msvc" || (self.env.is_empty() && ends_with(&self.triple, "-msvc"))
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
        } else if starts_with(&compiler, "clang") {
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
        match self.family {
            Family::Gnu => {
                push_all(&mut flags, GNU_FLAGS);
                if target.os != "windows" {
                    push_all(&mut flags, GNU_PIC_FLAGS);
                }
                flags.push(OsString::from("-I"));
                flags.push(include.as_os_str().to_os_string());
            }
            Family::Msvc => {
                push_all(&mut flags, MSVC_FLAGS);
                flags.push(OsString::from(if target.crt_static { MSVC_STATIC_CRT } else { MSVC_DYNAMIC_CRT }));
                flags.push(joined("/I", include));
            }
        }
        if let Some(user) = tool_var("CXXFLAGS", &target.triple) {
            self.push_user_flags(&mut flags, &user.to_string_lossy());
        }
        push_all(&mut flags, self.last_flags());
        flags
    }

    // The user's flags, then the negation of each instrumentation among
    // them, once each.
    fn push_user_flags(&self, flags: &mut Vec<OsString>, user: &str) {
        let mut negations: Vec<OsString> = Vec::new();
        let words = words(user);
        for w in 0..words.len() {
            let word = words[w];
            if self.family == Family::Gnu {
                if holds(GNU_UNNEGATABLE, word) {
                    continue;
                }
                if let Some(negation) = gnu_negation(word) {
                    if !holds_os(&negations, &negation) {
                        negations.push(negation);
                    }
                }
            }
            flags.push(OsString::from(word));
        }
        flags.append(&mut negations);
    }

    fn last_flags(&self) -> &'static [&'static str] {
        match self.family {
            Family::Gnu => GNU_LAST_FLAGS,
            Family::Msvc => MSVC_LAST_FLAGS,
        }
    }

    fn object_extension(&self) -> &'static str {
        match self.family {
            Family::Gnu => ".o",
            Family::Msvc => ".obj",
        }
    }

    // The compiler with `flags`, compiling `input` to `object`.
    fn compile(&self, flags: &[OsString], input: &Path, object: &Path) -> Command {
        let mut cmd = command(&self.cxx);
        for f in 0..flags.len() {
            cmd.arg(flags[f].as_os_str());
        }
        match self.family {
            Family::Gnu => {
                cmd.arg(OsStr::new("-c")).arg(input.as_os_str()).arg(OsStr::new("-o")).arg(object.as_os_str());
            }
            Family::Msvc => {
                cmd.arg(OsStr::new("/c")).arg(input.as_os_str()).arg(joined("/Fo", object).as_os_str());
            }
        }
        cmd
    }

    // The compiler checking `probe` for C++17 without compiling it.
    fn syntax_check(&self, probe: &Path) -> Command {
        let mut cmd = command(&self.cxx);
        let check: &[&str] = match self.family {
            Family::Gnu => &["-std=c++17", "-fsyntax-only"],
            Family::Msvc => &["/nologo", "/std:c++17", "/Zs"],
        };
        for w in 0..check.len() {
            cmd.arg(OsStr::new(check[w]));
        }
        cmd.arg(probe.as_os_str());
        cmd
    }

    fn install_hint(&self) -> &'static str {
        match self.family {
            Family::Gnu => GNU_INSTALL_HINT,
            Family::Msvc => MSVC_INSTALL_HINT,
        }
    }

    // The archiver writing the units' objects to `archive`: lib.exe's
    // command line for `lib` and `llvm-lib`, ar's for anything else.
    fn archive(&self, archive: &Path, units: &[Unit]) -> Command {
        let mut cmd = command(&self.ar);
        let archiver = program_name(&self.ar);
        if archiver == "lib" || archiver == "llvm-lib" {
            cmd.arg(OsStr::new("/nologo")).arg(joined("/OUT:", archive).as_os_str());
        } else {
            cmd.arg(OsStr::new("crs")).arg(archive.as_os_str());
        }
        for u in 0..units.len() {
            cmd.arg(units[u].object.as_os_str());
        }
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

    // Everything in src/ is the crate: a file added anywhere in it is seen.
    cargo_line("rerun-if-changed=", &src.to_string_lossy());
    let mut sources = Vec::new();
    scan(&src, "", &mut sources);
    sort_paths(&mut sources);

    // Checked first: a build that cannot give a loadable macro stops before
    // any work.
    let stdlib = cxx_stdlib(&target);
    let tools = Toolchain::find(&target);
    let flags = tools.flags(&target, &src);

    let obj_dir = out_dir.join("obj");
    // Objects of an earlier build must not reach the archive.
    let _ = fs::remove_dir_all(&obj_dir);
    if let Err(e) = fs::create_dir_all(&obj_dir) {
        fail_on(&obj_dir, "cannot create ", &e);
    }
    let units = plan_units(&src, &sources, &obj_dir, jobs(), &tools);
    compile_units(&tools, &flags, &units, &obj_dir);

    let archive = out_dir.join(archive_name(&target));
    archive_objects(&tools, &archive, &units);
    cargo_line("rustc-link-search=native=", &out_dir.to_string_lossy());
    cargo_line("rustc-link-lib=static=tellwise_core", "");
    if let Some(stdlib) = stdlib {
        cargo_line("rustc-link-lib=", &stdlib);
    }
}

// Prints the instruction `cargo:` + `key` + `value` for cargo.
fn cargo_line(key: &str, value: &str) {
    let _ = std::io::stdout().write_all(concat(&["cargo:", key, value, "\n"]).as_bytes());
}

// The parts, one after the other: every message and name is put together
// here, so that no formatting machinery is compiled for them.
fn concat(parts: &[&str]) -> String {
    let mut text = String::new();
    for i in 0..parts.len() {
        text.push_str(parts[i]);
    }
    text
}

// Collects the .cc files below `dir`, as paths relative to `src` spelt
// with `/` (as an #include spells them) after `prefix`.
fn scan(dir: &Path, prefix: &str, sources: &mut Vec<String>) {
    let entries = match fs::read_dir(dir) {
        Ok(entries) => entries,
        Err(e) => fail_on(dir, "cannot read ", &e),
    };
    for entry in entries {
        let entry = match entry {
            Ok(entry) => entry,
            Err(_) => continue,
        };
        let path = concat(&[prefix, &entry.file_name().to_string_lossy()]);
        let full = entry.path();
        if full.is_dir() {
            scan(&full, &concat(&[&path, "/"]), sources);
        } else if ends_with(&path, ".cc") && !ends_with(&path, "/.cc") && path != ".cc" {
            sources.push(path);
        }
    }
}

// The value of `name`, empty if unset or not Unicode.
fn var(name: &str) -> String {
    env::var(name).unwrap_or_default()
}

// Whether the `separator`-separated `list` holds `word`.
fn list_holds(list: &str, separator: u8, word: &str) -> bool {
    let bytes = list.as_bytes();
    let mut start = 0;
    for end in 0..=bytes.len() {
        if end == bytes.len() || bytes[end] == separator {
            if &bytes[start..end] == word.as_bytes() {
                return true;
            }
            start = end + 1;
        }
    }
    false
}

// The words of `text`, split at white space.
fn words(text: &str) -> Vec<&str> {
    let mut found = Vec::new();
    let mut start = None;
    let bytes = text.as_bytes();
    for i in 0..bytes.len() {
        match (bytes[i].is_ascii_whitespace(), start) {
            (true, Some(s)) => {
                found.push(&text[s..i]);
                start = None;
            }
            (false, None) => start = Some(i),
            _ => {}
        }
    }
    if let Some(s) = start {
        found.push(&text[s..]);
    }
    found
}

fn holds(list: &[&str], word: &str) -> bool {
    for i in 0..list.len() {
        if list[i] == word {
            return true;
        }
    }
    false
}

fn holds_os(list: &[OsString], word: &OsString) -> bool {
    for i in 0..list.len() {
        if list[i] == *word {
            return true;
        }
    }
    false
}

fn push_all(flags: &mut Vec<OsString>, list: &[&str]) {
    for i in 0..list.len() {
        flags.push(OsString::from(list[i]));
    }
}

fn starts_with(text: &str, prefix: &str) -> bool {
    text.len() >= prefix.len() && text.as_bytes()[..prefix.len()] == *prefix.as_bytes()
}

fn ends_with(text: &str, suffix: &str) -> bool {
    text.len() >= suffix.len() && text.as_bytes()[text.len() - suffix.len()..] == *suffix.as_bytes()
}

// `text` without white space at either end.
fn trimmed(text: &str) -> &str {
    let bytes = text.as_bytes();
    let (mut start, mut end) = (0, bytes.len());
    while start < end && bytes[start].is_ascii_whitespace() {
        start += 1;
    }
    while end > start && bytes[end - 1].is_ascii_whitespace() {
        end -= 1;
    }
    &text[start..end]
}

// The decimal number `text` spells, if it is one.
fn number(text: &str) -> Option<usize> {
    let bytes = text.as_bytes();
    let mut value: usize = 0;
    for i in 0..bytes.len() {
        if !bytes[i].is_ascii_digit() {
            return None;
        }
        value = value.checked_mul(10)?.checked_add((bytes[i] - b'0') as usize)?;
    }
    if bytes.is_empty() {
        None
    } else {
        Some(value)
    }
}

// `value` in decimal, after `text`.
fn push_number(text: &mut String, value: usize) {
    if value >= 10 {
        push_number(text, value / 10);
    }
    text.push((b'0' + (value % 10) as u8) as char);
}

// The first set variable of `VAR_<target>`, `VAR_<target_with_underscores>`,
// `HOST_VAR` and `VAR`, where an empty value counts as unset; each one read
// is watched for changes.
fn tool_var(var: &str, target: &str) -> Option<OsString> {
    let mut name = String::new();
    lookup(var, target, false, &mut name)
}

// The same lookup, leaving the name found in `name`; with `keep_empty`, an
// empty value is found like any other.
fn lookup(var: &str, target: &str, keep_empty: bool, name: &mut String) -> Option<OsString> {
    for form in 0..4 {
        name.clear();
        if form == 2 {
            name.push_str("HOST_");
        }
        name.push_str(var);
        if form < 2 {
            name.push('_');
            let bytes = target.as_bytes();
            for i in 0..bytes.len() {
                name.push(if form == 1 && bytes[i] == b'-' { '_' } else { bytes[i] as char });
            }
        }
        cargo_line("rerun-if-env-changed=", name);
        match env::var_os(name.as_str()) {
            Some(value) if keep_empty || !value.is_empty() => return Some(value),
            _ => {}
        }
    }
    None
}

// The flag that turns off the instrumentation `word` asks for, if it asks
// for any: `word` is one of GNU_INSTRUMENTATION's flags, alone or with a
// value (`-fprofile-generate=DIR`, `-fsanitize=address`).
fn gnu_negation(word: &str) -> Option<OsString> {
    for i in 0..GNU_INSTRUMENTATION.len() {
        let (flag, negation) = GNU_INSTRUMENTATION[i];
        if !starts_with(word, flag) {
            continue;
        }
        let rest = &word[flag.len()..];
        if !rest.is_empty() && !starts_with(rest, "=") {
            continue;
        }
        if negation.is_empty() {
            let mut own = String::from("-fno-");
            own.push_str(&word[2..]);
            return Some(OsString::from(own));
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
    let mut found = Vec::new();
    if Path::new(&value).is_file() {
        found.push(value);
        return found;
    }
    let text = value.to_string_lossy();
    let words = words(&text);
    for w in 0..words.len() {
        found.push(OsString::from(words[w]));
    }
    if found.is_empty() {
        found.push(OsString::from(default));
    }
    found
}

// The tool a command runs, lower case and without `.exe`: its last word that
// is not an option, so that `ccache g++` and `g++ -m64` both name `g++`.
fn program_name(words: &[OsString]) -> String {
    let mut word = &words[0];
    for w in (0..words.len()).rev() {
        if !starts_with(&words[w].to_string_lossy(), "-") {
            word = &words[w];
            break;
        }
    }
    let mut file = match Path::new(word).file_name() {
        Some(file) => file.to_string_lossy().into_owned(),
        None => String::new(),
    };
    file.make_ascii_lowercase();
    if ends_with(&file, ".exe") {
        file.truncate(file.len() - 4);
    }
    file
}

// An MSVC-style option whose value is glued to it, as in `/Fo` + path.
fn joined(option: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(option);
    arg.push(path.as_os_str());
    arg
}

fn command(words: &[OsString]) -> Command {
    let mut cmd = Command::new(words[0].as_os_str());
    for w in 1..words.len() {
        cmd.arg(words[w].as_os_str());
    }
    cmd
}

fn jobs() -> usize {
    match number(&var("NUM_JOBS")) {
        Some(n) if n > 0 => n,
        _ => 1,
    }
}

// One compiler run: a unity file that includes several .cc files, the object
// it makes and the log of the compiler's messages.
struct Unit {
    input: PathBuf,
    object: PathBuf,
    log: PathBuf,
}

// One unit per job, balanced by size: each file, largest first (in path
// order among equals), joins the unit with the fewest bytes so far (bytes
// balanced the units' compile times better than lines or statements). Each
// unit includes its files in path order, so the build does not depend on
// the order the folders were read. `sources` is in path order.
fn plan_units(src: &Path, sources: &[String], obj_dir: &Path, jobs: usize, tools: &Toolchain) -> Vec<Unit> {
    let count = if jobs < sources.len() { jobs } else { sources.len() };
    let count = if count == 0 { 1 } else { count };
    let mut sizes: Vec<usize> = Vec::new();
    let mut unit_of: Vec<usize> = Vec::new();
    for i in 0..sources.len() {
        sizes.push(match fs::metadata(src.join(sources[i].as_str())) {
            Ok(m) => m.len() as usize,
            Err(_) => 0,
        });
        unit_of.push(usize::MAX);
    }
    let mut weight: Vec<usize> = Vec::new();
    for _ in 0..count {
        weight.push(0);
    }
    for _ in 0..sources.len() {
        let mut largest = usize::MAX;
        for i in 0..sources.len() {
            if unit_of[i] == usize::MAX && (largest == usize::MAX || sizes[i] > sizes[largest]) {
                largest = i;
            }
        }
        let mut lightest = 0;
        for u in 1..count {
            if weight[u] < weight[lightest] {
                lightest = u;
            }
        }
        unit_of[largest] = lightest;
        weight[lightest] += sizes[largest];
    }
    let mut units = Vec::new();
    for u in 0..count {
        let mut text = String::new();
        for i in 0..sources.len() {
            if unit_of[i] == u {
                text.push_str("#include \"");
                text.push_str(&sources[i]);
                text.push_str("\"\n");
            }
        }
        let mut stem = String::from("unity");
        push_number(&mut stem, u);
        let input = obj_dir.join(concat(&[&stem, ".cc"]).as_str());
        if let Err(e) = fs::write(&input, text.as_bytes()) {
            fail_on(&input, "cannot write ", &e);
        }
        let object = obj_dir.join(concat(&[&stem, tools.object_extension()]).as_str());
        units.push(Unit { input, object, log: obj_dir.join(concat(&[&stem, ".log"]).as_str()) });
    }
    units
}

// A compiler process and the job it runs on: the script's own job, or a
// token borrowed from the jobserver, given back when the process ends.
struct Running {
    child: Child,
    unit: usize,
    token: Option<u8>,
}

// Compiles the units, each in a process of its own: one on the job cargo
// runs this script on, each further one at the same time only on a token
// from cargo's jobserver (without one, NUM_JOBS processes, one per unit).
// Every token goes back when its process ends, failed or not; a failure is
// reported once every process has ended.
fn compile_units(tools: &Toolchain, flags: &[OsString], units: &[Unit], obj_dir: &Path) {
    let jobserver = jobserver::Client::from_env();
    let mut running: Vec<Running> = Vec::new();
    let mut next = 0;
    let mut failed = None;
    loop {
        let mut i = 0;
        while i < running.len() {
            match running[i].child.try_wait() {
                Ok(None) => i += 1,
                ended => {
                    let done = running.swap_remove(i);
                    if !matches!(ended, Ok(Some(status)) if status.success()) && failed.is_none() {
                        failed = Some(done.unit);
                    }
                    give_back(&jobserver, done.token);
                }
            }
        }
        while next < units.len() && failed.is_none() {
            let token = if !own_job_busy(&running) {
                None
            } else {
                match &jobserver {
                    Some(client) => match client.try_acquire() {
                        Some(token) => Some(token),
                        None => break,
                    },
                    None => Some(0),
                }
            };
            match spawn(tools, flags, &units[next]) {
                Ok(child) => running.push(Running { child, unit: next, token }),
                Err(message) => {
                    give_back(&jobserver, token);
                    end_all(running, &jobserver);
                    fail(&message);
                }
            }
            next += 1;
        }
        if running.is_empty() && (next == units.len() || failed.is_some()) {
            break;
        }
        std::thread::sleep(std::time::Duration::from_millis(5));
    }
    if let Some(unit) = failed {
        report_failure(tools, &units[unit], obj_dir);
    }
}

// Whether a process runs on the job cargo runs this script on.
fn own_job_busy(running: &[Running]) -> bool {
    for r in 0..running.len() {
        if running[r].token.is_none() {
            return true;
        }
    }
    false
}

fn give_back(jobserver: &Option<jobserver::Client>, token: Option<u8>) {
    if let (Some(client), Some(token)) = (jobserver, token) {
        client.release(token);
    }
}

// Waits for every process still running and gives its token back.
fn end_all(mut running: Vec<Running>, jobserver: &Option<jobserver::Client>) {
    while let Some(mut r) = running.pop() {
        let _ = r.child.wait();
        give_back(jobserver, r.token);
    }
}

// The jobserver of GNU make, as cargo passes it on in CARGO_MAKEFLAGS: a
// pipe holding one byte per free job, `--jobserver-auth=R,W` (inherited
// descriptors) or `--jobserver-auth=fifo:PATH` (a named pipe). A job is
// taken by reading a byte and given back by writing the same byte.
//
// Bytes are taken without blocking, on a descriptor of this script's own:
// a blocked read could not be called off when a unit ends first, and a byte
// read as the script ends would be lost to the whole build. Linux reopens
// inherited descriptors through /proc/self/fd; elsewhere only the named
// pipe can be opened so. Without a jobserver this script can use (on
// Windows, whose jobserver is a named semaphore, or with inherited
// descriptors outside Linux) it runs NUM_JOBS processes, as cargo's `-j`.
#[cfg(unix)]
mod jobserver {
    use std::fs::{File, OpenOptions};
    use std::io::{ErrorKind, Read, Write};
    use std::os::unix::fs::{FileTypeExt, OpenOptionsExt};

    #[cfg(all(target_os = "linux", any(target_arch = "mips", target_arch = "mips64")))]
    const O_NONBLOCK: i32 = 0x80;
    #[cfg(all(target_os = "linux", any(target_arch = "sparc", target_arch = "sparc64")))]
    const O_NONBLOCK: i32 = 0x4000;
    #[cfg(all(
        target_os = "linux",
        not(any(target_arch = "mips", target_arch = "mips64", target_arch = "sparc", target_arch = "sparc64"))
    ))]
    const O_NONBLOCK: i32 = 0o4000;
    #[cfg(not(target_os = "linux"))]
    const O_NONBLOCK: i32 = 0x4;

    pub struct Client {
        reader: File,
        writer: File,
    }

    impl Client {
        pub fn from_env() -> Option<Client> {
            let flags = super::var("CARGO_MAKEFLAGS");
            let auth = match last_value(&flags, "--jobserver-auth=") {
                Some(auth) => auth,
                None => last_value(&flags, "--jobserver-fds=")?,
            };
            let (read_path, write_path) = if super::starts_with(auth, "fifo:") {
                (String::from(&auth[5..]), String::from(&auth[5..]))
            } else if cfg!(target_os = "linux") {
                let mut comma = 0;
                while comma < auth.len() && auth.as_bytes()[comma] != b',' {
                    comma += 1;
                }
                (descriptor_path(&auth[..comma])?, descriptor_path(auth.get(comma + 1..)?)?)
            } else {
                return None;
            };
            let reader = OpenOptions::new().read(true).custom_flags(O_NONBLOCK).open(&read_path).ok()?;
            let writer = OpenOptions::new().write(true).custom_flags(O_NONBLOCK).open(&write_path).ok()?;
            if !is_pipe(&reader) || !is_pipe(&writer) {
                return None;
            }
            Some(Client { reader, writer })
        }

        // A free job's byte, if the jobserver has one now.
        pub fn try_acquire(&self) -> Option<u8> {
            let mut byte = [0u8];
            loop {
                match (&self.reader).read(&mut byte) {
                    Ok(1) => return Some(byte[0]),
                    Err(e) if e.kind() == ErrorKind::Interrupted => continue,
                    _ => return None,
                }
            }
        }

        pub fn release(&self, token: u8) {
            loop {
                match (&self.writer).write(&[token]) {
                    Err(e) if e.kind() == ErrorKind::Interrupted => continue,
                    _ => return,
                }
            }
        }
    }

    // The value of the last `option` among the words of `flags` (the last
    // one counts, as for make).
    fn last_value<'a>(flags: &'a str, option: &str) -> Option<&'a str> {
        let mut found = None;
        let words = super::words(flags);
        for w in 0..words.len() {
            if super::starts_with(words[w], option) {
                found = Some(&words[w][option.len()..]);
            }
        }
        found
    }

    // The path that opens inherited descriptor `number` anew.
    fn descriptor_path(number: &str) -> Option<String> {
        let fd = super::number(number)?;
        let mut path = String::from("/proc/self/fd/");
        super::push_number(&mut path, fd);
        Some(path)
    }

    fn is_pipe(file: &File) -> bool {
        match file.metadata() {
            Ok(m) => m.file_type().is_fifo(),
            Err(_) => false,
        }
    }
}

#[cfg(not(unix))]
mod jobserver {
    pub struct Client;

    impl Client {
        pub fn from_env() -> Option<Client> {
            None
        }

        pub fn try_acquire(&self) -> Option<u8> {
            None
        }

        pub fn release(&self, _token: u8) {}
    }
}

fn spawn(tools: &Toolchain, flags: &[OsString], unit: &Unit) -> Result<Child, String> {
    let log = match File::create(&unit.log) {
        Ok(log) => log,
        Err(e) => return Err(message_on(&unit.log, "cannot write ", &e)),
    };
    // cl.exe writes its messages to standard output.
    let stdout = match log.try_clone() {
        Ok(out) => Stdio::from(out),
        Err(_) => Stdio::null(),
    };
    match tools.compile(flags, &unit.input, &unit.object).stdout(stdout).stderr(log).spawn() {
        Ok(child) => Ok(child),
        Err(e) => {
            let cxx = name(&tools.cxx);
            Err(if e.kind() == ErrorKind::NotFound {
                concat(&["no C++ compiler `", &cxx, "` found; ", tools.install_hint()])
            } else {
                concat(&["cannot run `", &cxx, "`: ", &e.to_string()])
            })
        }
    }
}

// A unit failed: a compiler without C++17 gets the one-line hint, anything
// else shows the compiler's own messages.
fn report_failure(tools: &Toolchain, unit: &Unit, obj_dir: &Path) -> ! {
    let log = fs::read(&unit.log).unwrap_or_default();
    let _ = std::io::stderr().write_all(&log);
    if !supports_cxx17(tools, obj_dir) {
        fail(&concat(&["`", &name(&tools.cxx), "` cannot compile C++17; ", tools.install_hint()]))
    }
    fail(&concat(&["compiling ", &unit.input.to_string_lossy(), " failed (compiler output above)"]))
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
    if fs::write(&probe, CXX17_PROBE.as_bytes()).is_err() {
        return true;
    }
    let status = tools.syntax_check(&probe).stdout(Stdio::null()).stderr(Stdio::null()).status();
    matches!(status, Ok(s) if s.success())
}

fn name(cxx: &[OsString]) -> String {
    cxx[0].to_string_lossy().into_owned()
}

// Sorts a few dozen paths with an insertion sort (the standard library's
// sorts are generic code that rustc would compile here first), in the
// order of their parts: `a/b.cc` before `a.cc`.
fn sort_paths(paths: &mut [String]) {
    for i in 1..paths.len() {
        let mut j = i;
        while j > 0 && path_before(paths[j].as_bytes(), paths[j - 1].as_bytes()) {
            paths.swap(j, j - 1);
            j -= 1;
        }
    }
}

// Whether path `a` sorts before path `b`, `/` before any other byte.
fn path_before(a: &[u8], b: &[u8]) -> bool {
    let mut i = 0;
    while i < a.len() && i < b.len() {
        let (x, y) = (if a[i] == b'/' { 0 } else { a[i] }, if b[i] == b'/' { 0 } else { b[i] });
        if x != y {
            return x < y;
        }
        i += 1;
    }
    a.len() < b.len()
}

fn archive_objects(tools: &Toolchain, archive: &Path, units: &[Unit]) {
    let _ = fs::remove_file(archive);
    let ar = name(&tools.ar);
    match tools.archive(archive, units).status() {
        Ok(s) if s.success() => {}
        Ok(_) => fail(&concat(&["`", &ar, "` could not write ", &archive.to_string_lossy()])),
        Err(e) => fail(&concat(&["cannot run the archiver `", &ar, "` (", &e.to_string(), "); install binutils or set AR"])),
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
    let mut name = String::new();
    let value = match lookup("CXXSTDLIB", &target.triple, true, &mut name) {
        Some(value) => String::from(trimmed(&value.to_string_lossy())),
        None => String::from(default?),
    };
    if !value.is_empty() {
        return Some(value);
    }
    let usual = default?;
    fail(&concat(&[&name, " is empty, but the macro needs a C++ runtime; unset it or name one (", &name, "=", usual, ")"]))
}

// `what` + the path + `: ` + the error.
fn message_on(path: &Path, what: &str, error: &std::io::Error) -> String {
    concat(&[what, &path.to_string_lossy(), ": ", &error.to_string()])
}

fn fail_on(path: &Path, what: &str, error: &std::io::Error) -> ! {
    fail(&message_on(path, what, error))
}

fn fail(message: &str) -> ! {
    let _ = std::io::stderr().write_all(concat(&["error: tellwise: ", message, "\n"]).as_bytes());
    process::exit(1)
}
