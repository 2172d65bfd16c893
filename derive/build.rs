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
// The script runs in steps, each a batch of command lines run by one
// scheduler (`run`): the units' compiles, with GCC's own flags first and,
// only if that fails, once more without them; then the archiver; and, only
// after a compile failed without them too, a probe of the compiler's C++
// level.
//
// This script is compiled before anything else of the macro, so compiling
// it is part of every clean build too: it keeps to std, starts processes in
// one place and waits for them in one, holds the two compiler families as
// tables of their flags rather than code matched wherever they differ, and
// where two forms read alike takes the one that compiles to less (a loop
// rather than a chain of closures; a unit's files taken in the order they
// are sorted in, not sorted again).

use std::cmp::Reverse;
use std::env;
use std::ffi::{OsStr, OsString};
use std::fs::{self, File};
use std::io::{self, Read, Write};
use std::path::{Path, PathBuf};
use std::process::{self, Child, Command, Stdio};
use std::thread;
use std::time::Duration;

// The two compiler families, each with its own command line of the same
// meaning: C++17, exceptions on, optimised in every profile (the derive runs
// inside each user's compiler), quiet, one object per unit. A list of
// flags is a text of words, as a user's CXXFLAGS are: no flag here holds
// white space.

struct Family {
    // Before the user's flags, and after them.
    flags: &'static str,
    last_flags: &'static str,
    // The options naming the include folder, compiling a file and its
    // object.
    include: &'static str,
    compile: &'static str,
    output: &'static str,
    // The flags checking a file for C++17 without compiling it.
    syntax_check: &'static str,
    object_extension: &'static str,
    install_hint: &'static str,
    // MSVC's options take their value glued to them (`/Fo` + path), GNU's
    // as the next word; only MSVC's name a C runtime, only GNU's can ask
    // for instrumentation or position-independent code.
    msvc: bool,
}

// -Og rather than -O1 or -O2: on GCC it builds the core in about two thirds
// of the time of -O1 (which every clean build pays), while a derive stays
// well under a millisecond (Clang treats -Og as -O1).
const GNU_FLAGS: &str =
    "-std=c++17 -Og -fvisibility=hidden -fvisibility-inlines-hidden -ffunction-sections -fdata-sections";
// GCC only: -Og passes that cost the most to run on the core for the least
// they buy a derive. Without them GCC builds the core in about 0.91 of the
// instructions, and an expansion runs within 0.3 % of as many. (Turning off
// branch guessing, FRE or DCE would slow every expansion more: they stay.)
// Clang refuses these flags ("unknown argument") before it reads a line, so
// they are tried on every GNU-like compiler and the units compiled again
// without them if that fails: a Clang build pays one refusal per unit, a
// GCC build no probe. They hold under a user's -O2 too.
const GCC_FLAGS: &str =
    "-fno-forward-propagate -fno-cprop-registers -fno-tree-ccp -fno-reorder-blocks -fno-ipa-pure-const -fno-combine-stack-adjustments";
// Position-independent code, which Windows has no use for.
const GNU_PIC_FLAGS: &str = "-fPIC";
// After the user's flags: an LTO object holds no machine code, and the macro
// library linked from it would lack the entry.
const GNU_LAST_FLAGS: &str = "-fno-lto";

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
const MSVC_FLAGS: &str = "/nologo /std:c++17 /EHsc /O1 /utf-8";
// The C runtime the Rust side links: dynamic unless `crt-static`.
const MSVC_DYNAMIC_CRT: &str = "/MD";
const MSVC_STATIC_CRT: &str = "/MT";
// No whole-program optimisation, for the same reason as -fno-lto.
const MSVC_LAST_FLAGS: &str = "/GL-";

const GNU_INSTALL_HINT: &str = "install a C++17 compiler (e.g. `apt-get install g++`) or set CXX to one";
const MSVC_INSTALL_HINT: &str =
    "install the Visual Studio C++ build tools and build from a developer prompt, or set CXX to a C++17 compiler";

// GCC, Clang, Apple Clang, MinGW: `c++`, `g++`, `clang++`, ...
const GNU: Family = Family {
    flags: GNU_FLAGS,
    last_flags: GNU_LAST_FLAGS,
    include: "-I",
    compile: "-c",
    output: "-o",
    syntax_check: "-std=c++17 -fsyntax-only",
    object_extension: ".o",
    install_hint: GNU_INSTALL_HINT,
    msvc: false,
};

// `cl.exe` and `clang-cl`.
const MSVC: Family = Family {
    flags: MSVC_FLAGS,
    last_flags: MSVC_LAST_FLAGS,
    include: "/I",
    compile: "/c",
    output: "/Fo",
    syntax_check: "/nologo /std:c++17 /Zs",
    object_extension: ".obj",
    install_hint: MSVC_INSTALL_HINT,
    msvc: true,
};

// What the build script knows of the target, from cargo's variables.
struct Target {
    triple: String,
    os: String,
    // Whether the target's environment is MSVC's, whether its system is
    // Windows.
    msvc: bool,
    windows: bool,
    crt_static: bool,
}

impl Target {
    fn from_env() -> Target {
        let triple = var("TARGET");
        let env = var("CARGO_CFG_TARGET_ENV");
        let os = var("CARGO_CFG_TARGET_OS");
        Target {
            msvc: env == "msvc" || (env.is_empty() && triple.ends_with("-msvc")),
            windows: os == "windows",
            crt_static: var("CARGO_CFG_TARGET_FEATURE").split(',').any(|feature| feature == "crt-static"),
            triple,
            os,
        }
    }
}

// The compiler, its family and the archiver, each command as its words.
struct Toolchain {
    family: &'static Family,
    cxx: Vec<OsString>,
    ar: Vec<OsString>,
}

impl Toolchain {
    fn find(target: &Target) -> Toolchain {
        let default_cxx = if target.msvc { "cl.exe" } else { "c++" };
        let cxx = split_command(tool_var("CXX", &target.triple), default_cxx);
        let compiler = program_name(&cxx);
        let family = if compiler == "cl" || compiler == "clang-cl" { &MSVC } else { &GNU };
        // The archive format follows the target: the MSVC linker reads lib.exe's.
        let default_ar = if !target.msvc {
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
    // `user`: the user's CXXFLAGS; `gcc`: whether GCC_FLAGS are among them.
    fn flags(&self, target: &Target, include: &Path, user: &str, gcc: bool) -> Vec<OsString> {
        let family = self.family;
        let mut flags: Vec<OsString> = split_words(family.flags).collect();
        if gcc {
            flags.extend(split_words(GCC_FLAGS));
        }
        if family.msvc {
            flags.extend(split_words(if target.crt_static { MSVC_STATIC_CRT } else { MSVC_DYNAMIC_CRT }));
        } else if !target.windows {
            flags.extend(split_words(GNU_PIC_FLAGS));
        }
        push_option(&mut flags, family.include, include.as_os_str(), family.msvc);
        self.push_user_flags(&mut flags, user);
        flags.extend(split_words(family.last_flags));
        flags
    }

    // The user's flags, then the negation of each instrumentation among
    // them, once each.
    fn push_user_flags(&self, flags: &mut Vec<OsString>, user: &str) {
        let mut negations: Vec<OsString> = Vec::new();
        for word in user.split_ascii_whitespace() {
            if !self.family.msvc {
                if GNU_UNNEGATABLE.contains(&word) {
                    continue;
                }
                if let Some(negation) = gnu_negation(word).map(OsString::from) {
                    if !negations.contains(&negation) {
                        negations.push(negation);
                    }
                }
            }
            flags.push(word.into());
        }
        flags.extend(negations);
    }

    // The lines compiling each unit `u`, unity<u>.cc in `obj_dir`, to
    // `objects[u]` with `flags`, its messages in unity<u>.log.
    fn compiles(&self, flags: &[OsString], obj_dir: &Path, objects: &[PathBuf]) -> Vec<Line> {
        let family = self.family;
        let mut lines = Vec::new();
        for (u, object) in objects.iter().enumerate() {
            let mut words = self.cxx.clone();
            words.extend_from_slice(flags);
            words.extend(split_words(family.compile));
            words.push(unit_file(obj_dir, u, ".cc").into());
            push_option(&mut words, family.output, object.as_os_str(), family.msvc);
            lines.push(Line { words, log: unit_file(obj_dir, u, ".log") });
        }
        lines
    }

    // The line writing the `objects` to `archive`: lib.exe's command line
    // for `lib` and `llvm-lib`, ar's for anything else.
    fn archive(&self, log: PathBuf, archive: &Path, objects: &[PathBuf]) -> Line {
        let mut words = self.ar.clone();
        let archiver = program_name(&self.ar);
        if archiver == "lib" || archiver == "llvm-lib" {
            words.push("/nologo".into());
            push_option(&mut words, "/OUT:", archive.as_os_str(), true);
        } else {
            words.push("crs".into());
            words.push(archive.into());
        }
        words.extend(objects.iter().map(OsString::from));
        Line { words, log }
    }
}

fn main() {
    if let Err(message) = build() {
        eprintln!("error: tellwise: {message}");
        process::exit(1);
    }
}

// Builds the core's archive and tells cargo to link it, or says why not.
fn build() -> Result<(), String> {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let target = Target::from_env();
    let src = root.join("src");

    // Everything in src/ is the crate: a file added anywhere in it is seen.
    println!("cargo:rerun-if-changed={}", src.display());
    let mut sources = Vec::new();
    scan(&src, "", &mut sources)?;
    sources.sort_by(|a, b| path_order(&a.path).cmp(path_order(&b.path)));

    // Checked first: a build that cannot give a loadable macro stops before
    // any work.
    let stdlib = cxx_stdlib(&target)?;
    let tools = Toolchain::find(&target);

    let obj_dir = out_dir.join("obj");
    // Objects of an earlier build must not reach the archive.
    let _ = fs::remove_dir_all(&obj_dir);
    fs::create_dir_all(&obj_dir).map_err(|error| failed("cannot create", &obj_dir, error))?;
    let units = plan_units(&sources, jobs());
    let jobserver = Jobserver::from_env();

    // Unit `u` is unity<u>.cc, compiled to unity<u>.o.
    let mut objects = Vec::new();
    for (u, unit) in units.iter().enumerate() {
        let path = unit_file(&obj_dir, u, ".cc");
        fs::write(&path, unit).map_err(|error| failed("cannot write", &path, error))?;
        objects.push(unit_file(&obj_dir, u, tools.family.object_extension));
    }
    // With GCC_FLAGS first on a GNU-like compiler; a compiler that ran and
    // failed is given the units again without them, and only a failure then
    // is the build's.
    let user_flags = tool_var("CXXFLAGS", &target.triple).map(|flags| flags.to_string_lossy().into_owned());
    let user_flags = user_flags.unwrap_or_default();
    let mut gcc = !tools.family.msvc;
    loop {
        let compiles = tools.compiles(&tools.flags(&target, &src, &user_flags, gcc), &obj_dir, &objects);
        match run(&compiles, &jobserver) {
            Ok(()) => break,
            Err(failure) if gcc && failure.not_started.is_none() => gcc = false,
            Err(failure) => return Err(compile_failed(&tools, failure, &compiles, &obj_dir, &jobserver)),
        }
    }

    // The archive's file name where the target's linker looks for it.
    let archive = out_dir.join(if target.msvc { "tellwise_core.lib" } else { "libtellwise_core.a" });
    let _ = fs::remove_file(&archive);
    let archiving = [tools.archive(obj_dir.join("archive.log"), &archive, &objects)];
    if let Err(failure) = run(&archiving, &jobserver) {
        let ar = tools.ar[0].to_string_lossy();
        if let Some(error) = failure.not_started {
            return Err(format!("cannot run the archiver `{ar}`: {error}; install binutils or set AR"));
        }
        show_log(&archiving[0]);
        return Err(format!("`{ar}` could not write {}", archive.display()));
    }
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=tellwise_core");
    if let Some(stdlib) = stdlib {
        println!("cargo:rustc-link-lib={stdlib}");
    }
    Ok(())
}

// The message for an io `error` on `path`.
fn failed(what: &str, path: &Path, error: io::Error) -> String {
    format!("{what} {}: {error}", path.display())
}

// `obj_dir`/unity<u><extension>.
fn unit_file(obj_dir: &Path, u: usize, extension: &str) -> PathBuf {
    obj_dir.join(format!("unity{u}{extension}"))
}

// A .cc file of src/: its path relative to src/, spelt with `/` as an
// #include spells it, and its code size (code_size).
struct Source {
    path: String,
    size: usize,
}

// Collects the .cc files below `dir` with their code sizes, their paths
// after `prefix`. An entry that cannot be read or looked at is passed over.
fn scan(dir: &Path, prefix: &str, sources: &mut Vec<Source>) -> Result<(), String> {
    let entries = fs::read_dir(dir).map_err(|error| failed("cannot read", dir, error))?;
    for entry in entries.flatten() {
        let name = entry.file_name().to_string_lossy().into_owned();
        // Joined from the name as text: one that is not Unicode, which an
        // #include could not spell, names no file so and is passed over.
        let full = dir.join(&name);
        let path = format!("{prefix}{name}");
        match fs::metadata(&full) {
            Ok(metadata) if metadata.is_dir() => scan(&full, &format!("{path}/"), sources)?,
            Ok(_) if name.len() > 3 && name.ends_with(".cc") => sources.push(Source { size: code_size(&full), path }),
            _ => {}
        }
    }
    Ok(())
}

// A path's bytes, `/` before any other byte: paths compared so are in the
// order of their parts, `a/b.cc` before `a.cc`.
fn path_order(path: &str) -> impl Iterator<Item = u8> + '_ {
    path.bytes().map(|byte| if byte == b'/' { 0 } else { byte })
}

// The bytes of the source file `path` that are neither white space nor in a
// `//` comment: what the units are balanced by. Comments make up a varying
// share of each file, so balanced by plain bytes the longer of the core's
// two units took 1.475 G instructions to compile and the other 1.306; by
// these, 1.419 and 1.359. (A `//` inside a literal ends the count of its
// line early; the count only weighs the files.) A file that cannot be read
// weighs nothing: its unit's compile says why.
fn code_size(path: &Path) -> usize {
    let text = fs::read(path).unwrap_or_default();
    let mut size = 0;
    let mut in_comment = false;
    let mut after_slash = false;
    for &byte in &text {
        if byte == b'\n' {
            in_comment = false;
        } else if !in_comment && byte > b' ' {
            if byte == b'/' && after_slash {
                // The first `/` was counted.
                in_comment = true;
                size -= 1;
            } else {
                size += 1;
            }
        }
        after_slash = byte == b'/';
    }
    size
}

// The jobs cargo gives the build (NUM_JOBS, as its `-j`), at least one.
fn jobs() -> usize {
    var("NUM_JOBS").parse().ok().filter(|&jobs| jobs > 0).unwrap_or(1)
}

// One unit per job, balanced by code size: each file, largest first (in
// path order among equals), joins the unit with the least code so far (this
// balanced the units' compile times better than bytes, lines or
// statements). Each unit includes its files in path order, so the build
// does not depend on the order the folders were read. `sources` are in
// path order; the result is each unit's text.
fn plan_units(sources: &[Source], jobs: usize) -> Vec<String> {
    let mut sizes = vec![0; jobs.min(sources.len()).max(1)];
    let mut unit_of = vec![0; sources.len()];
    let mut largest_first: Vec<usize> = (0..sources.len()).collect();
    largest_first.sort_by_key(|&i| Reverse(sources[i].size));
    for i in largest_first {
        // The first of the lightest.
        let lightest = (0..sizes.len()).min_by_key(|&u| sizes[u]).expect("at least one unit");
        sizes[lightest] += sources[i].size;
        unit_of[i] = lightest;
    }
    let mut units = vec![String::new(); sizes.len()];
    for (source, &u) in sources.iter().zip(&unit_of) {
        units[u] += &format!("#include \"{}\"\n", source.path);
    }
    units
}

// A command line of a batch: the program and its arguments, and the file
// that takes the command's output.
struct Line {
    words: Vec<OsString>,
    log: PathBuf,
}

// How a batch failed: its first line that failed, and the error that kept
// that line's process from starting, if it never started.
struct Failure {
    line: usize,
    not_started: Option<io::Error>,
}

// A job a process runs on: the one cargo runs this script on, a byte
// borrowed from the jobserver, or one that no jobserver counts.
#[derive(Clone, Copy)]
enum Job {
    Own,
    Borrowed(u8),
    Uncounted,
}

// A process running line `line` of a batch, on `job`.
struct Running {
    child: Child,
    line: usize,
    job: Job,
}

// Runs the lines of `batch`, each in a process of its own: one on the job
// cargo runs this script on, each further one at the same time only on a
// job borrowed from cargo's jobserver (without one, as many at once as the
// batch has lines). Every job goes back when its process ends, failed or
// not; after a failure no new line starts, and the batch ends once every
// process has ended.
fn run(batch: &[Line], jobserver: &Jobserver) -> Result<(), Failure> {
    let mut running: Vec<Running> = Vec::new();
    let mut failure: Option<Failure> = None;
    let mut next = 0;
    loop {
        // Processes that ended give their job back and leave the list.
        running.retain_mut(|process| {
            let succeeded = match process.child.try_wait() {
                Ok(None) => return true,
                Ok(Some(status)) => status.success(),
                Err(_) => false,
            };
            if !succeeded && failure.is_none() {
                failure = Some(Failure { line: process.line, not_started: None });
            }
            jobserver.release(process.job);
            false
        });
        while next < batch.len() && failure.is_none() {
            // The script's own job while no process holds it, else one the
            // jobserver lends.
            let job = if running.iter().any(|process| matches!(process.job, Job::Own)) {
                jobserver.acquire()
            } else {
                Some(Job::Own)
            };
            let job = match job {
                Some(job) => job,
                None => break,
            };
            match start(&batch[next]) {
                Ok(child) => running.push(Running { child, line: next, job }),
                Err(error) => {
                    jobserver.release(job);
                    failure = Some(Failure { line: next, not_started: Some(error) });
                }
            }
            next += 1;
        }
        if running.is_empty() && (next == batch.len() || failure.is_some()) {
            return match failure {
                Some(failure) => Err(failure),
                None => Ok(()),
            };
        }
        thread::sleep(Duration::from_millis(5));
    }
}

// Starts one line of a batch, its output (standard output too, where
// cl.exe writes its messages) going to the line's log.
fn start(line: &Line) -> io::Result<Child> {
    let log = File::create(&line.log)?;
    let out = log.try_clone().map_or_else(|_| Stdio::null(), Stdio::from);
    Command::new(&line.words[0]).args(&line.words[1..]).stdout(out).stderr(log).spawn()
}

// Copies the log of `line` to standard error.
fn show_log(line: &Line) {
    if let Ok(log) = fs::read(&line.log) {
        let _ = io::stderr().write_all(&log);
    }
}

// MSVC reports its language level in `_MSVC_LANG`: its `__cplusplus` stays
// 199711L without /Zc:__cplusplus.
const CXX17_PROBE: &str = "\
#if defined(_MSVC_LANG) ? _MSVC_LANG < 201703L : __cplusplus < 201703L
#error no C++17
#endif
";

// The message for a unit that did not compile: a missing compiler and one
// without C++17 get a one-line hint, anything else shows the compiler's own
// messages first.
fn compile_failed(tools: &Toolchain, failure: Failure, compiles: &[Line], obj_dir: &Path, jobserver: &Jobserver) -> String {
    let cxx = tools.cxx[0].to_string_lossy();
    let hint = tools.family.install_hint;
    match failure.not_started {
        Some(error) if error.kind() == io::ErrorKind::NotFound => return format!("no C++ compiler `{cxx}` found; {hint}"),
        Some(error) => return format!("cannot run `{cxx}`: {error}"),
        None => show_log(&compiles[failure.line]),
    }
    // The probe is checked without being compiled.
    let probe = obj_dir.join("cxx17_probe.cc");
    let mut words = tools.cxx.clone();
    words.extend(split_words(tools.family.syntax_check));
    words.push(probe.clone().into());
    let check = [Line { words, log: obj_dir.join("cxx17_probe.log") }];
    if fs::write(&probe, CXX17_PROBE).is_ok() && run(&check, jobserver).is_err() {
        return format!("`{cxx}` cannot compile C++17; {hint}");
    }
    format!("compiling {} failed (compiler output above)", unit_file(obj_dir, failure.line, ".cc").display())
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
// pipe can be opened so. The pipe is opened once, for reading and writing:
// the descriptors make's protocol names are the two ends of one pipe, and
// Linux opens either end of a pipe through /proc as a named pipe. Without a
// jobserver this script can use (on Windows, whose jobserver is a named
// semaphore, or with inherited descriptors outside Linux) every line of a
// batch runs at once: a batch of units has NUM_JOBS lines, as cargo's `-j`.
struct Jobserver {
    pipe: Option<File>,
}

impl Jobserver {
    #[cfg(unix)]
    fn from_env() -> Jobserver {
        let flags = var("CARGO_MAKEFLAGS");
        let mut auth = last_value(&flags, "--jobserver-auth=");
        if auth.is_empty() {
            auth = last_value(&flags, "--jobserver-fds=");
        }
        let path = if let Some(fifo) = auth.strip_prefix("fifo:") {
            Some(PathBuf::from(fifo))
        } else if cfg!(target_os = "linux") {
            // `R,W`, reopened through R.
            match auth.split_once(',').map(|(read, write)| (read.parse::<usize>(), write.parse::<usize>())) {
                Some((Ok(read), Ok(_))) => Some(PathBuf::from(format!("/proc/self/fd/{read}"))),
                _ => None,
            }
        } else {
            None
        };
        Jobserver { pipe: path.and_then(|path| open_pipe(&path)) }
    }

    #[cfg(not(unix))]
    fn from_env() -> Jobserver {
        Jobserver { pipe: None }
    }

    // A free job, none if the jobserver has none now; an uncounted one
    // without a jobserver. (A read that does not block is never interrupted.)
    fn acquire(&self) -> Option<Job> {
        match self.pipe.as_ref() {
            Some(mut pipe) => {
                let mut byte = [0];
                match pipe.read(&mut byte) {
                    Ok(1) => Some(Job::Borrowed(byte[0])),
                    _ => None,
                }
            }
            None => Some(Job::Uncounted),
        }
    }

    // Gives back a job `acquire` returned (the script's own job and an
    // uncounted one go back to no jobserver).
    fn release(&self, job: Job) {
        if let (Some(mut pipe), Job::Borrowed(byte)) = (self.pipe.as_ref(), job) {
            let _ = pipe.write(&[byte]);
        }
    }
}

// The value of the last `option` among the words of `flags` (the last one
// counts, as for make), empty if none.
#[cfg(unix)]
fn last_value<'a>(flags: &'a str, option: &str) -> &'a str {
    flags.split_ascii_whitespace().rev().find_map(|word| word.strip_prefix(option)).unwrap_or("")
}

// `path` opened for reading and writing without blocking, if it is a pipe
// (told before opening it, so that no other file is opened and closed).
#[cfg(unix)]
fn open_pipe(path: &Path) -> Option<File> {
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

    if !fs::metadata(path).ok()?.file_type().is_fifo() {
        return None;
    }
    fs::OpenOptions::new().read(true).write(true).custom_flags(O_NONBLOCK).open(path).ok()
}

// The C++ runtime to link, if any: CXXSTDLIB (looked up as the
// other variables) if set, else the target's usual one, none for MSVC, whose
// compiler names its runtime in the objects. A macro library is loaded by
// the compiler on its own, so nothing else could supply the runtime: an
// empty CXXSTDLIB, where the target needs one, stops here rather than
// leaving a library that fails to load.
fn cxx_stdlib(target: &Target) -> Result<Option<String>, String> {
    let usual = match target.os.as_str() {
        "macos" | "ios" | "freebsd" | "openbsd" | "netbsd" | "dragonfly" => "c++",
        _ if target.msvc => "",
        _ => "stdc++",
    };
    let stdlib = match lookup("CXXSTDLIB", &target.triple, true) {
        None => usual.to_string(),
        Some((name, value)) => {
            let value = value.to_string_lossy().trim_matches(|c: char| c.is_ascii_whitespace()).to_string();
            if value.is_empty() && !usual.is_empty() {
                return Err(format!(
                    "{name} is empty, but the macro needs a C++ runtime; unset it or name one ({name}={usual})"
                ));
            }
            value
        }
    };
    Ok(Some(stdlib).filter(|stdlib| !stdlib.is_empty()))
}

// The value of `name`, empty if unset: every variable read so means the
// same empty as unset. (What is not Unicode in it becomes U+FFFD, which no
// value this script reads holds.)
fn var(name: &str) -> String {
    env::var_os(name).map(|value| value.to_string_lossy().into_owned()).unwrap_or_default()
}

// The first set variable of `VAR_<target>`, `VAR_<target_with_underscores>`,
// `HOST_VAR` and `VAR`, where an empty value counts as unset; each one read
// is watched for changes.
fn tool_var(var: &str, target: &str) -> Option<OsString> {
    lookup(var, target, false).map(|(_, value)| value)
}

// The same lookup, giving the name found with its value; with
// `keep_empty`, an empty value is found like any other.
fn lookup(var: &str, target: &str, keep_empty: bool) -> Option<(String, OsString)> {
    let names =
        [format!("{var}_{target}"), format!("{var}_{}", target.replace('-', "_")), format!("HOST_{var}"), var.to_string()];
    for name in names {
        println!("cargo:rerun-if-env-changed={name}");
        match env::var_os(&name) {
            Some(value) if keep_empty || !value.is_empty() => return Some((name, value)),
            _ => {}
        }
    }
    None
}

// The flag that turns off the instrumentation `word` asks for, if it asks
// for one: `word` is one of GNU_INSTRUMENTATION's flags, alone or with a
// value (`-fprofile-generate=DIR`, `-fsanitize=address`).
fn gnu_negation(word: &str) -> Option<String> {
    GNU_INSTRUMENTATION.iter().find_map(|&(flag, negation)| {
        let value = word.strip_prefix(flag)?;
        if !value.is_empty() && !value.starts_with('=') {
            None
        } else if negation.is_empty() {
            Some(format!("-fno-{}", &word[2..]))
        } else {
            Some(negation.to_string())
        }
    })
}

// A value that names an existing file is the program, whole (it may hold
// spaces: `/opt/my tools/g++`); any other is a program and its leading
// arguments, as in `CXX="ccache g++"`; one without words (unset, or only
// white space) is the `default` program.
fn split_command(value: Option<OsString>, default: &str) -> Vec<OsString> {
    let value = value.unwrap_or_default();
    if Path::new(&value).is_file() {
        return vec![value];
    }
    let words: Vec<OsString> = split_words(&value.to_string_lossy()).collect();
    if words.is_empty() {
        vec![default.into()]
    } else {
        words
    }
}

// The tool a command runs, lower case and without `.exe`: its last word that
// is not an option, so that `ccache g++` and `g++ -m64` both name `g++`.
fn program_name(words: &[OsString]) -> String {
    let program = words.iter().rev().find(|word| !word.to_string_lossy().starts_with('-')).unwrap_or(&words[0]);
    let file = Path::new(program).file_name().map(|file| file.to_string_lossy().to_ascii_lowercase());
    let file = file.unwrap_or_default();
    match file.strip_suffix(".exe") {
        Some(stem) => stem.to_string(),
        None => file,
    }
}

// The words of `text`, a list of flags or a command, as words of a command
// line.
fn split_words(text: &str) -> impl Iterator<Item = OsString> + '_ {
    text.split_ascii_whitespace().map(OsString::from)
}

// `option` and its `value`, `glued` in one word as MSVC-style options take
// them (`/Fo` + path), else as two.
fn push_option(words: &mut Vec<OsString>, option: &str, value: &OsStr, glued: bool) {
    if glued {
        let mut word = OsString::from(option);
        word.push(value);
        words.push(word);
    } else {
        words.push(option.into());
        words.push(value.into());
    }
}
