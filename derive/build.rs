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
// This script is compiled before anything else of the macro, so it is
// written to compile cheaply: rustc compiles every generic of std anew for
// each type it meets, and the clean-up code of every owned value at each
// call. So text is `String` (`OsString` only for command lines and paths),
// a list is a `Vec` of one of four element types, there is one place that
// starts a process and one that waits for them, absent values are sentinel
// numbers or empty text rather than `Option`s, and loops index their slices
// in `while` loops instead of using iterators (a `for` over a range too
// costs a call and a match each round), formatting macros, sorts or
// closures. No value is ever dropped: not a file, folder, process or io
// error (see NEVER_CLOSED and NEVER_DROPPED), nor any text or list, which
// is held in a `ManuallyDrop` from where it is made (see KEPT). The system
// frees them all as the script ends.
// (`?` is spelt as a match for the same reason: it instantiates the `Try`
// machinery for each type it meets.)
#![allow(clippy::question_mark)]

use std::env;
use std::ffi::{OsStr, OsString};
use std::fs::{self, File};
use std::io::{Read, Write};
use std::mem::ManuallyDrop;
use std::path::Path;
use std::process::{self, Child, Command, Stdio};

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
const GNU_UNNEGATABLE: &str = "--coverage -coverage";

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
    triple: ManuallyDrop<String>,
    os: ManuallyDrop<String>,
    // Whether the target's environment is MSVC's, whether its system is
    // Windows.
    msvc: bool,
    windows: bool,
    crt_static: bool,
}

impl Target {
    fn from_env() -> Target {
        let features = var("CARGO_CFG_TARGET_FEATURE");
        let crt_static = list_holds(&features, b',', "crt-static");
        let triple = var("TARGET");
        let env = var("CARGO_CFG_TARGET_ENV");
        let msvc = *env == "msvc" || (env.is_empty() && ends_with(&triple, "-msvc"));
        let os = var("CARGO_CFG_TARGET_OS");
        let windows = *os == "windows";
        Target { triple, os, msvc, windows, crt_static }
    }
}

// The compiler, its family and the archiver, each command as its words.
struct Toolchain {
    family: &'static Family,
    cxx: ManuallyDrop<Vec<OsString>>,
    ar: ManuallyDrop<Vec<OsString>>,
}

impl Toolchain {
    fn find(target: &Target) -> Toolchain {
        let default_cxx = if target.msvc { "cl.exe" } else { "c++" };
        let cxx = split_command(tool_var("CXX", &target.triple), default_cxx);
        let compiler = program_name(&cxx);
        let family = if *compiler == "cl" || *compiler == "clang-cl" { &MSVC } else { &GNU };
        // The archive format follows the target: the MSVC linker reads lib.exe's.
        let default_ar = if !target.msvc {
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
    // `user`: the user's CXXFLAGS; `gcc`: whether GCC_FLAGS are among them.
    fn flags(&self, target: &Target, include: &OsStr, user: &str, gcc: bool) -> ManuallyDrop<Vec<OsString>> {
        let family = self.family;
        let mut flags: ManuallyDrop<Vec<OsString>> = ManuallyDrop::new(Vec::new());
        push_words(&mut flags, family.flags);
        if gcc {
            push_words(&mut flags, GCC_FLAGS);
        }
        if family.msvc {
            push_words(&mut flags, if target.crt_static { MSVC_STATIC_CRT } else { MSVC_DYNAMIC_CRT });
        } else if !target.windows {
            push_words(&mut flags, GNU_PIC_FLAGS);
        }
        push_option(&mut flags, family.include, include, family.msvc);
        self.push_user_flags(&mut flags, user);
        push_words(&mut flags, family.last_flags);
        flags
    }

    // The user's flags (none for an empty text), then the negation of each
    // instrumentation among them, once each. (The negations are collected as
    // words of one text: like the user's, they hold no white space.)
    fn push_user_flags(&self, flags: &mut Vec<OsString>, user: &str) {
        let mut negations = ManuallyDrop::new(String::new());
        let mut at = 0;
        loop {
            let word = next_word(user, &mut at);
            if word.is_empty() {
                break;
            }
            if !self.family.msvc {
                if list_holds(GNU_UNNEGATABLE, b' ', word) {
                    continue;
                }
                let negation = gnu_negation(word);
                if !negation.is_empty() && !list_holds(&negations, b' ', &negation) {
                    negations.push(' ');
                    negations.push_str(&negation);
                }
            }
            flags.push(OsStr::new(word).to_os_string());
        }
        push_words(flags, &negations);
    }

    // The lines compiling each unit `u`, unity<u>.cc in `obj_dir`, to
    // `objects[u]` with `flags`, its messages in unity<u>.log.
    fn compiles(&self, flags: &[OsString], obj_dir: &OsStr, objects: &[OsString]) -> Batch {
        let mut batch = Batch::new();
        let mut u = 0;
        while u < objects.len() {
            batch.start_line(unit_file(obj_dir, u, ".log"), &self.cxx);
            push_copies(&mut batch.words, flags);
            push_words(&mut batch.words, self.family.compile);
            batch.words.push(ManuallyDrop::into_inner(unit_file(obj_dir, u, ".cc")));
            push_option(&mut batch.words, self.family.output, &objects[u], self.family.msvc);
            batch.end_line();
            u += 1;
        }
        batch
    }

    // The line writing the `objects` to `archive`: lib.exe's command line
    // for `lib` and `llvm-lib`, ar's for anything else.
    fn push_archive(&self, batch: &mut Batch, log: ManuallyDrop<OsString>, archive: &OsStr, objects: &[OsString]) {
        batch.start_line(log, &self.ar);
        let archiver = program_name(&self.ar);
        if *archiver == "lib" || *archiver == "llvm-lib" {
            push_words(&mut batch.words, "/nologo");
            push_option(&mut batch.words, "/OUT:", archive, true);
        } else {
            push_words(&mut batch.words, "crs");
            batch.words.push(archive.to_os_string());
        }
        push_copies(&mut batch.words, objects);
        batch.end_line();
    }
}

fn main() {
    let root = ManuallyDrop::new(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out = ManuallyDrop::new(env::var_os("OUT_DIR").expect("OUT_DIR"));
    // The folders as borrowed paths, each turned from its owner once.
    let out_dir: &OsStr = &out;
    let target = Target::from_env();
    let src_dir = join(&root, "src");
    let src: &OsStr = &src_dir;

    // Everything in src/ is the crate: a file added anywhere in it is seen.
    cargo_line("rerun-if-changed=", &lossy(src));
    let mut sources =
        Sources { paths: Texts::new(), order: ManuallyDrop::new(Vec::new()), sizes: ManuallyDrop::new(Vec::new()) };
    scan(src, "", &mut sources);

    // Checked first: a build that cannot give a loadable macro stops before
    // any work.
    let stdlib = cxx_stdlib(&target);
    let tools = Toolchain::find(&target);

    let obj_path = join(out_dir, "obj");
    let obj_dir: &OsStr = &obj_path;
    // Objects of an earlier build must not reach the archive.
    if let Err(e) = fs::remove_dir_all(Path::new(obj_dir)) {
        dismiss(e);
    }
    if let Err(e) = fs::create_dir_all(Path::new(obj_dir)) {
        fail_on(obj_dir, "cannot create ", e);
    }
    let units = plan_units(&sources, jobs());
    let jobserver = Jobserver::from_env();

    // Unit `u` is unity<u>.cc, compiled to unity<u>.o.
    let mut objects: ManuallyDrop<Vec<OsString>> = ManuallyDrop::new(Vec::new());
    let mut u = 0;
    while u < units.ends.len() {
        write_file(&unit_file(obj_dir, u, ".cc"), units.get(u).as_bytes(), true);
        objects.push(ManuallyDrop::into_inner(unit_file(obj_dir, u, tools.family.object_extension)));
        u += 1;
    }
    // With GCC_FLAGS first on a GNU-like compiler; a compiler that ran and
    // failed is given the units again without them, and only a failure then
    // is the build's.
    let user_flags = lossy(&tool_var("CXXFLAGS", &target.triple));
    let mut gcc = !tools.family.msvc;
    loop {
        let compiles = tools.compiles(&tools.flags(&target, src, &user_flags, gcc), obj_dir, &objects);
        let ran = run(&compiles, &jobserver);
        if ran.failed == NONE {
            break;
        }
        if !gcc || ran.os_error != STARTED {
            compile_failed(&tools, &ran, &compiles, obj_dir, &jobserver);
        }
        gcc = false;
    }

    // The archive's file name where the target's linker looks for it.
    let archive = join(out_dir, if target.msvc { "tellwise_core.lib" } else { "libtellwise_core.a" });
    if let Err(e) = fs::remove_file(Path::new(archive.as_os_str())) {
        dismiss(e);
    }
    let mut archiving = Batch::new();
    tools.push_archive(&mut archiving, join(obj_dir, "archive.log"), &archive, &objects);
    let ran = run(&archiving, &jobserver);
    if ran.failed != NONE {
        let ar = name(&tools.ar);
        if ran.os_error != STARTED {
            fail(&["cannot run the archiver `", &ar, "` (", &error_text(ran.os_error), "); install binutils or set AR"]);
        }
        show_log(&archiving, 0);
        fail(&["`", &ar, "` could not write ", &lossy(&archive)]);
    }
    cargo_line("rustc-link-search=native=", &lossy(out_dir));
    cargo_line("rustc-link-lib=static=tellwise_core", "");
    if !stdlib.is_empty() {
        cargo_line("rustc-link-lib=", &stdlib);
    }
}

// Prints the instruction `cargo:` + `key` + `value` for cargo.
fn cargo_line(key: &str, value: &str) {
    let mut line = ManuallyDrop::new(String::from("cargo:"));
    push_parts(&mut line, &[key, value, "\n"]);
    if let Err(e) = std::io::stdout().write_all(line.as_bytes()) {
        dismiss(e);
    }
}

// The parts, one after the other, after `text`: every message and name is
// put together here, so that no formatting machinery is compiled for them.
fn push_parts(text: &mut String, parts: &[&str]) {
    let mut i = 0;
    while i < parts.len() {
        text.push_str(parts[i]);
        i += 1;
    }
}

// `dir` + the separator + `name`.
fn join(dir: &OsStr, name: &str) -> ManuallyDrop<OsString> {
    ManuallyDrop::new(Path::new(dir).join(name).into_os_string())
}

// `obj_dir`/unity<u><extension>.
fn unit_file(obj_dir: &OsStr, u: usize, extension: &str) -> ManuallyDrop<OsString> {
    let mut name = ManuallyDrop::new(String::from("unity"));
    push_number(&mut name, u);
    name.push_str(extension);
    join(obj_dir, &name)
}

// Writes `bytes` to `path`; a file the build `needs` stops it if it cannot
// be written, any other is only told by the result.
fn write_file(path: &OsStr, bytes: &[u8], needs: bool) -> bool {
    match fs::write(Path::new(path), bytes) {
        Ok(()) => true,
        Err(e) if needs => fail_on(path, "cannot write ", e),
        Err(e) => {
            dismiss(e);
            false
        }
    }
}

// Texts one after the other in one `String`, text `i` ending before
// `ends[i]`: a `Vec<String>` would bring its own generic code (growing,
// inserting, dropping each text) into this script.
struct Texts {
    text: ManuallyDrop<String>,
    ends: ManuallyDrop<Vec<usize>>,
}

impl Texts {
    fn new() -> Texts {
        Texts { text: ManuallyDrop::new(String::new()), ends: ManuallyDrop::new(Vec::new()) }
    }

    // Ends the text pushed since the last one.
    fn end(&mut self) {
        self.ends.push(self.text.len());
    }

    fn get(&self, i: usize) -> &str {
        let start = if i == 0 { 0 } else { self.ends[i - 1] };
        &self.text[start..self.ends[i]]
    }
}

// The .cc files of src/: their paths in the order they were found, and in
// path order the index of each one's path and its code size (code_size).
struct Sources {
    paths: Texts,
    order: ManuallyDrop<Vec<usize>>,
    sizes: ManuallyDrop<Vec<usize>>,
}

impl Sources {
    // The path of the file at `k` in path order.
    fn path(&self, k: usize) -> &str {
        self.paths.get(self.order[k])
    }
}

// Collects the .cc files below `dir` with their code sizes, as paths
// relative to `src` spelt with `/` (as an #include spells them) after
// `prefix`, each inserted in path order (path_before) among those found so
// far: a few dozen, where std's sorts would be generic code compiled here
// first.
// Neither the folder nor its entries are dropped (see NEVER_CLOSED): their
// drop code (the entry's name, the folder's shared handle) costs more to
// compile than the few bytes and the one descriptor per folder it would free.
fn scan(dir: &OsStr, prefix: &str, sources: &mut Sources) {
    let mut entries = match fs::read_dir(Path::new(dir)) {
        Ok(entries) => ManuallyDrop::new(entries),
        Err(e) => fail_on(dir, "cannot read ", e),
    };
    loop {
        let entry = match entries.next() {
            Some(Ok(entry)) => ManuallyDrop::new(entry),
            Some(Err(e)) => {
                dismiss(e);
                continue;
            }
            None => return,
        };
        let name = lossy(&ManuallyDrop::new(entry.file_name()));
        let mut path = ManuallyDrop::new(String::from(prefix));
        path.push_str(&name);
        let full = join(dir, &name);
        let is_dir = match fs::metadata(Path::new(full.as_os_str())) {
            Ok(m) => m.is_dir(),
            Err(e) => {
                dismiss(e);
                continue;
            }
        };
        if is_dir {
            path.push('/');
            scan(&full, &path, sources);
        } else if name.len() > 3 && ends_with(&name, ".cc") {
            let found = sources.order.len();
            let mut at = found;
            while at > 0 && path_before(path.as_bytes(), sources.path(at - 1).as_bytes()) {
                at -= 1;
            }
            sources.order.insert(at, found);
            sources.sizes.insert(at, code_size(&full));
            sources.paths.text.push_str(&path);
            sources.paths.end();
        }
    }
}

// The bytes of the source file `path` that are neither white space nor in a
// `//` comment: what the units are balanced by. Comments make up a varying
// share of each file, so balanced by plain bytes the longer of the core's
// two units took 1.475 G instructions to compile and the other 1.306; by
// these, 1.419 and 1.359. (A `//` inside a literal ends the count of its
// line early; the count only weighs the files.)
fn code_size(path: &OsStr) -> usize {
    let text = match fs::read(Path::new(path)) {
        Ok(text) => ManuallyDrop::new(text),
        Err(e) => {
            dismiss(e);
            return 0;
        }
    };
    // Read by slice patterns, which compile to no bounds checks.
    let mut rest: &[u8] = &text;
    let mut size = 0;
    let mut in_comment = false;
    let mut after_slash = false;
    while let [byte, after @ ..] = rest {
        let byte = *byte;
        rest = after;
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

// The value of `name`, empty if unset (what is not Unicode in it becomes
// U+FFFD, which no value this script reads holds).
fn var(name: &str) -> ManuallyDrop<String> {
    match env::var_os(name) {
        Some(value) => lossy(&ManuallyDrop::new(value)),
        None => ManuallyDrop::new(String::new()),
    }
}

// Whether the `separator`-separated `list` holds `word`.
fn list_holds(list: &str, separator: u8, word: &str) -> bool {
    let bytes = list.as_bytes();
    let mut start = 0;
    let mut end = 0;
    while end <= bytes.len() {
        if end == bytes.len() || bytes[end] == separator {
            if bytes[start..end] == *word.as_bytes() {
                return true;
            }
            start = end + 1;
        }
        end += 1;
    }
    false
}

// The word of `text` at or after byte `at`, which moves past it; empty
// after the last. Words are separated by white space.
fn next_word<'a>(text: &'a str, at: &mut usize) -> &'a str {
    let bytes = text.as_bytes();
    let mut start = *at;
    while start < bytes.len() && bytes[start].is_ascii_whitespace() {
        start += 1;
    }
    let mut end = start;
    while end < bytes.len() && !bytes[end].is_ascii_whitespace() {
        end += 1;
    }
    *at = end;
    &text[start..end]
}

// A copy of each of `list`, each made from its text: `clone` would compile
// the generic clone code of the `Vec` inside an `OsString` here.
fn push_copies(words: &mut Vec<OsString>, list: &[OsString]) {
    let mut i = 0;
    while i < list.len() {
        words.push(list[i].as_os_str().to_os_string());
        i += 1;
    }
}

// Each word of `text`, as next_word finds them. (An `OsString` is made from
// text as `OsStr::new(..).to_os_string()` throughout: `OsString::from`
// compiles generic conversion code of its own.)
fn push_words(words: &mut Vec<OsString>, text: &str) {
    let mut at = 0;
    loop {
        let word = next_word(text, &mut at);
        if word.is_empty() {
            return;
        }
        words.push(OsStr::new(word).to_os_string());
    }
}

// `text` from byte `start` on. Text and bytes are only ever sliced by a
// `start..end` range, so that std's indexing code is compiled for one kind
// of range.
fn after(text: &str, start: usize) -> &str {
    &text[start..text.len()]
}

fn starts_with(text: &str, prefix: &str) -> bool {
    text.len() >= prefix.len() && text.as_bytes()[0..prefix.len()] == *prefix.as_bytes()
}

fn ends_with(text: &str, suffix: &str) -> bool {
    text.len() >= suffix.len() && text.as_bytes()[text.len() - suffix.len()..text.len()] == *suffix.as_bytes()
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

// The decimal number `text` spells, or NONE if it spells none.
fn number(text: &str) -> usize {
    let bytes = text.as_bytes();
    let mut value: usize = 0;
    let mut i = 0;
    while i < bytes.len() {
        let digit = bytes[i].wrapping_sub(b'0') as usize;
        if digit > 9 || value > (NONE - 1 - digit) / 10 {
            return NONE;
        }
        value = value * 10 + digit;
        i += 1;
    }
    if text.is_empty() {
        NONE
    } else {
        value
    }
}

// Stands for no index or no number.
const NONE: usize = usize::MAX;

// `value` in decimal, after `text`.
fn push_number(text: &mut String, value: usize) {
    if value >= 10 {
        push_number(text, value / 10);
    }
    text.push((b'0' + (value % 10) as u8) as char);
}

// The first set variable of `VAR_<target>`, `VAR_<target_with_underscores>`,
// `HOST_VAR` and `VAR`, where an empty value counts as unset, empty if none
// is set; each one read is watched for changes.
fn tool_var(var: &str, target: &str) -> ManuallyDrop<OsString> {
    let mut name = ManuallyDrop::new(String::new());
    lookup(var, target, false, &mut name)
}

// The same lookup, leaving the name found in `name`, empty if none was;
// with `keep_empty`, an empty value is found like any other.
fn lookup(var: &str, target: &str, keep_empty: bool, name: &mut String) -> ManuallyDrop<OsString> {
    let mut form = 0;
    while form < 4 {
        name.clear();
        if form == 2 {
            name.push_str("HOST_");
        }
        name.push_str(var);
        if form < 2 {
            name.push('_');
            let bytes = target.as_bytes();
            let mut i = 0;
            while i < bytes.len() {
                name.push(if form == 1 && bytes[i] == b'-' { '_' } else { bytes[i] as char });
                i += 1;
            }
        }
        cargo_line("rerun-if-env-changed=", name);
        if let Some(value) = env::var_os(name.as_str()) {
            let value = ManuallyDrop::new(value);
            if keep_empty || !value.is_empty() {
                return value;
            }
        }
        form += 1;
    }
    name.clear();
    ManuallyDrop::new(OsString::new())
}

// The flag that turns off the instrumentation `word` asks for, empty if it
// asks for none: `word` is one of GNU_INSTRUMENTATION's flags, alone or
// with a value (`-fprofile-generate=DIR`, `-fsanitize=address`).
fn gnu_negation(word: &str) -> ManuallyDrop<String> {
    let mut i = 0;
    while i < GNU_INSTRUMENTATION.len() {
        let (flag, negation) = GNU_INSTRUMENTATION[i];
        i += 1;
        if !starts_with(word, flag) {
            continue;
        }
        let rest = after(word, flag.len());
        if !rest.is_empty() && !starts_with(rest, "=") {
            continue;
        }
        if negation.is_empty() {
            let mut negation = ManuallyDrop::new(String::from("-fno-"));
            negation.push_str(after(word, 2));
            return negation;
        }
        return ManuallyDrop::new(String::from(negation));
    }
    ManuallyDrop::new(String::new())
}

// A value that names an existing file is the program, whole (it may hold
// spaces: `/opt/my tools/g++`); any other is a program and its leading
// arguments, as in `CXX="ccache g++"`; one without words (unset, or only
// white space) is the `default` program.
fn split_command(value: ManuallyDrop<OsString>, default: &str) -> ManuallyDrop<Vec<OsString>> {
    let mut found = ManuallyDrop::new(Vec::new());
    if Path::new(value.as_os_str()).is_file() {
        found.push(ManuallyDrop::into_inner(value));
        return found;
    }
    let words = lossy(&value);
    push_words(&mut found, if trimmed(&words).is_empty() { default } else { &words });
    found
}

// The tool a command runs, lower case and without `.exe`: its last word that
// is not an option, so that `ccache g++` and `g++ -m64` both name `g++`.
fn program_name(words: &[OsString]) -> ManuallyDrop<String> {
    let mut w = words.len() - 1;
    while w > 0 && starts_with(&lossy(&words[w]), "-") {
        w -= 1;
    }
    let word = &words[w];
    let mut file = match Path::new(word.as_os_str()).file_name() {
        Some(file) => lossy(file),
        None => ManuallyDrop::new(String::new()),
    };
    file.make_ascii_lowercase();
    if ends_with(&file, ".exe") {
        return ManuallyDrop::new(String::from(&file[0..file.len() - 4]));
    }
    file
}

// `option` and its `value`, `glued` in one word as MSVC-style options take
// them (`/Fo` + path), else as two.
fn push_option(words: &mut Vec<OsString>, option: &str, value: &OsStr, glued: bool) {
    let mut word = ManuallyDrop::new(OsStr::new(option).to_os_string());
    if glued {
        word.push(value);
        words.push(ManuallyDrop::into_inner(word));
    } else {
        words.push(ManuallyDrop::into_inner(word));
        words.push(value.to_os_string());
    }
}

fn jobs() -> usize {
    let n = number(&var("NUM_JOBS"));
    if n == 0 || n == NONE {
        1
    } else {
        n
    }
}

// One unit per job, balanced by code size: each file, largest first (in
// path order among equals), joins the unit with the least code so far (this
// balanced the units' compile times better than bytes, lines or
// statements). Each unit includes its files in path order, so the build
// does not depend on the order the folders were read. The result is each
// unit's text.
fn plan_units(sources: &Sources, jobs: usize) -> Texts {
    let files = sources.order.len();
    let sizes: &[usize] = &sources.sizes;
    let count = if jobs < files { jobs } else { files };
    let count = if count == 0 { 1 } else { count };
    let mut unit_of: ManuallyDrop<Vec<usize>> = ManuallyDrop::new(Vec::new());
    let mut n = 0;
    while n < files {
        unit_of.push(NONE);
        n += 1;
    }
    // Indexed as a slice: indexing a `Vec` is a call each time.
    let unit_of: &mut [usize] = &mut unit_of;
    let mut n = 0;
    while n < files {
        let mut largest = NONE;
        let mut i = 0;
        while i < files {
            if unit_of[i] == NONE && (largest == NONE || sizes[i] > sizes[largest]) {
                largest = i;
            }
            i += 1;
        }
        // Each unit's code is summed from the files already in it: with a
        // few dozen files that costs nothing, and no list of weights is kept.
        let mut lightest = 0;
        let mut least = NONE;
        let mut u = 0;
        while u < count {
            let mut weight = 0;
            let mut i = 0;
            while i < files {
                if unit_of[i] == u {
                    weight += sizes[i];
                }
                i += 1;
            }
            if weight < least {
                least = weight;
                lightest = u;
            }
            u += 1;
        }
        unit_of[largest] = lightest;
        n += 1;
    }
    let mut units = Texts::new();
    let mut u = 0;
    while u < count {
        let text = &mut units.text;
        let mut i = 0;
        while i < files {
            if unit_of[i] == u {
                text.push_str("#include \"");
                text.push_str(sources.path(i));
                text.push_str("\"\n");
            }
            i += 1;
        }
        units.end();
        u += 1;
    }
    units
}

// Command lines, one after the other in one list of words: line `i` ends
// before `ends[i]`. Each line's first word is the file that takes the
// command's output, the rest are the program and its arguments.
struct Batch {
    words: ManuallyDrop<Vec<OsString>>,
    ends: ManuallyDrop<Vec<usize>>,
}

impl Batch {
    fn new() -> Batch {
        Batch { words: ManuallyDrop::new(Vec::new()), ends: ManuallyDrop::new(Vec::new()) }
    }

    fn start_line(&mut self, log: ManuallyDrop<OsString>, program: &[OsString]) {
        self.words.push(ManuallyDrop::into_inner(log));
        push_copies(&mut self.words, program);
    }

    fn end_line(&mut self) {
        self.ends.push(self.words.len());
    }

    fn line(&self, i: usize) -> &[OsString] {
        let start = if i == 0 { 0 } else { self.ends[i - 1] };
        &self.words[start..self.ends[i]]
    }
}

// How a batch ended: `failed` is the first line that failed, or NONE;
// `os_error` is STARTED if that line ran, else the system's number for why
// it could not start.
struct Ran {
    failed: usize,
    os_error: usize,
}

const STARTED: usize = NONE;
// For an error the system gave no number.
const UNNUMBERED: usize = NONE - 1;

// A process and the job it runs on: a byte borrowed from the jobserver,
// OWN_JOB (the job cargo runs this script on) or UNCOUNTED; ENDED once the
// process has ended and its job is back.
struct Running {
    child: ManuallyDrop<Child>,
    line: usize,
    token: usize,
}

const ENDED: usize = 259;

// Runs the lines of `batch`, each in a process of its own: one on the job
// cargo runs this script on, each further one at the same time only on a
// job borrowed from cargo's jobserver (without one, as many at once as the
// batch has lines). Every job goes back when its process ends, failed or
// not; after a failure no new line starts, and the batch ends once every
// process has ended.
fn run(batch: &Batch, jobserver: &Jobserver) -> Ran {
    let mut ran = Ran { failed: NONE, os_error: STARTED };
    // Every process started, those that ended too.
    let mut running: ManuallyDrop<Vec<Running>> = ManuallyDrop::new(Vec::new());
    let mut live = 0;
    let mut own_job_free = true;
    let mut next = 0;
    let lines = batch.ends.len();
    loop {
        // Indexed as a slice: indexing a `Vec` is a call each time.
        let started: &mut [Running] = &mut running;
        let mut r = 0;
        while r < started.len() {
            let process = &mut started[r];
            r += 1;
            if process.token == ENDED {
                continue;
            }
            let succeeded = match process.child.try_wait() {
                Ok(None) => continue,
                Ok(Some(status)) => status.success(),
                Err(e) => {
                    dismiss(e);
                    false
                }
            };
            if !succeeded && ran.failed == NONE {
                ran.failed = process.line;
            }
            own_job_free = own_job_free || process.token == OWN_JOB;
            jobserver.release(process.token);
            process.token = ENDED;
            live -= 1;
        }
        while next < lines && ran.failed == NONE {
            let token = if own_job_free { OWN_JOB } else { jobserver.acquire() };
            if token == NO_JOB {
                break;
            }
            match start(batch.line(next)) {
                Ok(child) => {
                    // Kept before `running` is reached, so that no call
                    // could unwind past the child.
                    let process = Running { child: ManuallyDrop::new(child), line: next, token };
                    running.push(process);
                    live += 1;
                    own_job_free = own_job_free && token != OWN_JOB;
                }
                Err(e) => {
                    ran.os_error = os_error(e);
                    jobserver.release(token);
                    ran.failed = next;
                }
            }
            next += 1;
        }
        if live == 0 && (next == lines || ran.failed != NONE) {
            return ran;
        }
        std::thread::sleep(std::time::Duration::from_millis(5));
    }
}

// Starts one line of a batch, its output (standard output too, where
// cl.exe writes its messages) going to the line's log. The `Command` is
// never dropped, nor is a `Child`: their drop code (the environment map's,
// the pipes') cost more to compile than the script's whole jobserver, and
// the few bytes they hold go when the script exits. No `File` is dropped
// either (see NEVER_CLOSED): the log is held as a ManuallyDrop until it goes
// into the command, and the command is reached through a plain reference,
// so that no call unwinds past a file.
fn start(line: &[OsString]) -> std::io::Result<Child> {
    let mut kept = ManuallyDrop::new(Command::new(line[1].as_os_str()));
    let command: &mut Command = &mut kept;
    let mut w = 2;
    while w < line.len() {
        command.arg(line[w].as_os_str());
        w += 1;
    }
    let log = match File::create(Path::new(line[0].as_os_str())) {
        Ok(log) => ManuallyDrop::new(log),
        Err(e) => return Err(e),
    };
    // Each arm moves its value out (the error to `dismiss`): so the
    // `Result` as a whole, a file inside, has nothing left to drop.
    match log.try_clone() {
        Ok(out) => command.stdout(Stdio::from(out)),
        Err(e) => {
            dismiss(e);
            command.stdout(Stdio::null())
        }
    };
    command.stderr(Stdio::from(ManuallyDrop::into_inner(log))).spawn()
}

// Copies the log of line `i` of `batch` to standard error.
fn show_log(batch: &Batch, i: usize) {
    match fs::read(Path::new(batch.line(i)[0].as_os_str())) {
        Ok(log) => {
            let log = ManuallyDrop::new(log);
            if let Err(e) = std::io::stderr().write_all(&log) {
                dismiss(e);
            }
        }
        Err(e) => dismiss(e),
    }
}

// MSVC reports its language level in `_MSVC_LANG`: its `__cplusplus` stays
// 199711L without /Zc:__cplusplus.
const CXX17_PROBE: &str = "\
#if defined(_MSVC_LANG) ? _MSVC_LANG < 201703L : __cplusplus < 201703L
#error no C++17
#endif
";

// A unit did not compile: a missing compiler and one without C++17 get a
// one-line hint, anything else shows the compiler's own messages.
fn compile_failed(tools: &Toolchain, ran: &Ran, compiles: &Batch, obj_dir: &OsStr, jobserver: &Jobserver) -> ! {
    let cxx = name(&tools.cxx);
    // A program that could not start for want of its file: ENOENT, or on
    // Windows ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND, as
    // `ErrorKind::NotFound` would say.
    if ran.os_error == 2 || (ran.os_error == 3 && cfg!(windows)) {
        fail(&["no C++ compiler `", &cxx, "` found; ", tools.family.install_hint]);
    }
    if ran.os_error != STARTED {
        fail(&["cannot run `", &cxx, "`: ", &error_text(ran.os_error)]);
    }
    show_log(compiles, ran.failed);
    // The probe is checked without being compiled.
    let probe = join(obj_dir, "cxx17_probe.cc");
    let mut check = Batch::new();
    check.start_line(join(obj_dir, "cxx17_probe.log"), &tools.cxx);
    push_words(&mut check.words, tools.family.syntax_check);
    check.words.push(probe.to_os_string());
    check.end_line();
    if write_file(&probe, CXX17_PROBE.as_bytes(), false) && run(&check, jobserver).failed != NONE {
        fail(&["`", &cxx, "` cannot compile C++17; ", tools.family.install_hint]);
    }
    let input = unit_file(obj_dir, ran.failed, ".cc");
    fail(&["compiling ", &lossy(&input), " failed (compiler output above)"])
}

fn name(command: &[OsString]) -> ManuallyDrop<String> {
    lossy(&command[0])
}

// `text` as a `String`, what is not Unicode in it as U+FFFD: always owned,
// so that no `Cow` code is compiled.
//
// KEPT: every owned text and list (`String`, `OsString`, `Vec`) is made
// into a `ManuallyDrop` where it is made, and the structs hold them so:
// no drop code is compiled for them, nor a clean-up path at each call
// that could unwind past one, which cost more to compile than the few
// kilobytes they hold until the script exits. A value goes out of its
// `ManuallyDrop` only to move into a list.
fn lossy(text: &OsStr) -> ManuallyDrop<String> {
    ManuallyDrop::new(text.to_string_lossy().into_owned())
}

// Job values besides a jobserver's bytes: the script's own job, a job
// without jobserver, and none to be had now.
const OWN_JOB: usize = 256;
const UNCOUNTED: usize = 257;
const NO_JOB: usize = 258;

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
// Linux opens either end of a pipe through /proc as a named pipe. Without a jobserver this script can use (on
// Windows, whose jobserver is a named semaphore, or with inherited
// descriptors outside Linux) every line of a batch runs at once: a batch of
// units has NUM_JOBS lines, as cargo's `-j`.
struct Jobserver {
    pipe: Option<ManuallyDrop<File>>,
}

// NEVER_CLOSED: the script's files (the logs, the jobserver's pipe) and the
// folders `scan` reads are never dropped but closed by the system as the
// script exits: a `File`'s drop code brings in std's check that its
// descriptor is open, and with it the formatting machinery that check
// reports through.

impl Jobserver {
    #[cfg(unix)]
    fn from_env() -> Jobserver {
        let flags = var("CARGO_MAKEFLAGS");
        let mut auth = last_value(&flags, "--jobserver-auth=");
        if auth.is_empty() {
            auth = last_value(&flags, "--jobserver-fds=");
        }
        let mut path = ManuallyDrop::new(String::new());
        if starts_with(auth, "fifo:") {
            path.push_str(after(auth, 5));
        } else if cfg!(target_os = "linux") {
            let mut comma = 0;
            while comma < auth.len() && auth.as_bytes()[comma] != b',' {
                comma += 1;
            }
            let read_fd = number(&auth[0..comma]);
            let write_fd = if comma < auth.len() { number(after(auth, comma + 1)) } else { NONE };
            if read_fd != NONE && write_fd != NONE {
                path.push_str("/proc/self/fd/");
                push_number(&mut path, read_fd);
            }
        }
        Jobserver { pipe: open_pipe(&path) }
    }

    #[cfg(not(unix))]
    fn from_env() -> Jobserver {
        Jobserver { pipe: None }
    }

    // A free job's byte, NO_JOB if the jobserver has none now, UNCOUNTED
    // without a jobserver. (A read that does not block is never interrupted.)
    fn acquire(&self) -> usize {
        let mut byte = [0u8];
        match &self.pipe {
            Some(pipe) => match (&**pipe).read(&mut byte) {
                Ok(1) => byte[0] as usize,
                Ok(_) => NO_JOB,
                Err(e) => {
                    dismiss(e);
                    NO_JOB
                }
            },
            None => UNCOUNTED,
        }
    }

    // Gives back a job `acquire` returned (the script's own job and an
// uncounted one go back to no jobserver).
    fn release(&self, token: usize) {
        if let Some(pipe) = &self.pipe {
            if token < OWN_JOB {
                if let Err(e) = (&**pipe).write(&[token as u8]) {
                    dismiss(e);
                }
            }
        }
    }
}

// The value of the last `option` among the words of `flags` (the last one
// counts, as for make), empty if none.
#[cfg(unix)]
fn last_value<'a>(flags: &'a str, option: &str) -> &'a str {
    let mut found = "";
    let mut at = 0;
    loop {
        let word = next_word(flags, &mut at);
        if word.is_empty() {
            return found;
        }
        if starts_with(word, option) {
            found = after(word, option.len());
        }
    }
}

// `path` opened for reading and writing without blocking, if it is a pipe
// (told before opening it, so that no other file is opened and closed).
#[cfg(unix)]
fn open_pipe(path: &str) -> Option<ManuallyDrop<File>> {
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

    if path.is_empty() {
        return None;
    }
    let path = Path::new(OsStr::new(path));
    match fs::metadata(path) {
        Ok(m) if m.file_type().is_fifo() => {}
        Ok(_) => return None,
        Err(e) => {
            dismiss(e);
            return None;
        }
    }
    match fs::OpenOptions::new().read(true).write(true).custom_flags(O_NONBLOCK).open(path) {
        Ok(file) => Some(ManuallyDrop::new(file)),
        Err(e) => {
            dismiss(e);
            None
        }
    }
}

// Whether path `a` sorts before path `b`, `/` before any other byte: in the
// order of their parts, `a/b.cc` before `a.cc`.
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

// The C++ runtime to link, empty for none: CXXSTDLIB (looked up as the
// other variables) if set, else the target's usual one, none for MSVC, whose
// compiler names its runtime in the objects. A macro library is loaded by
// the compiler on its own, so nothing else could supply the runtime: an
// empty CXXSTDLIB, where the target needs one, stops here rather than
// leaving a library that fails to load.
fn cxx_stdlib(target: &Target) -> ManuallyDrop<String> {
    let usual = match target.os.as_str() {
        "macos" | "ios" | "freebsd" | "openbsd" | "netbsd" | "dragonfly" => "c++",
        _ if target.msvc => "",
        _ => "stdc++",
    };
    let mut name = ManuallyDrop::new(String::new());
    let found = lookup("CXXSTDLIB", &target.triple, true, &mut name);
    if name.is_empty() {
        return ManuallyDrop::new(String::from(usual));
    }
    let value = ManuallyDrop::new(String::from(trimmed(&lossy(&found))));
    if !value.is_empty() || usual.is_empty() {
        return value;
    }
    fail(&[&name, " is empty, but the macro needs a C++ runtime; unset it or name one (", &name, "=", usual, ")"])
}

// What went wrong, as the system's error number: its message would bring
// in the formatting machinery.
//
// NEVER_DROPPED: no `io::Error` is dropped, here or anywhere in the script:
// each one is handed, as soon as it is matched and before any call that
// could unwind past it, to this function or to `dismiss`, which keep it.
// The drop code of an error (it may hold a boxed custom error) would
// otherwise be compiled, with a drop of each `io::Result` type matched.
fn os_error(error: std::io::Error) -> usize {
    let error = ManuallyDrop::new(error);
    match error.raw_os_error() {
        Some(n) if n >= 0 => n as usize,
        _ => UNNUMBERED,
    }
}

fn error_text(os_error: usize) -> ManuallyDrop<String> {
    let mut text = ManuallyDrop::new(String::from("os error "));
    if os_error == UNNUMBERED {
        text.push('?');
    } else {
        push_number(&mut text, os_error);
    }
    text
}

// An error the script goes on without (see NEVER_DROPPED).
fn dismiss(error: std::io::Error) {
    std::mem::forget(error)
}

fn fail_on(path: &OsStr, what: &str, error: std::io::Error) -> ! {
    let number = os_error(error);
    fail(&[what, &lossy(path), ": ", &error_text(number)])
}

// Stops the build with the message made of `parts`.
fn fail(parts: &[&str]) -> ! {
    let mut message = ManuallyDrop::new(String::from("error: tellwise: "));
    push_parts(&mut message, parts);
    message.push('\n');
    if let Err(e) = std::io::stderr().write_all(message.as_bytes()) {
        dismiss(e);
    }
    process::exit(1)
}
