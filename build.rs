// Compiles the C++ core under src/ with the system C++ compiler and links it
// into the macro, without any build-time crate: the compiler, flags and
// archiver come from the environment variables that native builds of Rust
// crates conventionally honour.
//
// Every clean build of a user's project pays for this, so the sources are
// compiled as one unity unit per job, each including several .cc files:
// compiled one by one, most of the time of a small file goes to parsing the
// standard headers and generating the same template code again. A unit that
// fails (two files that happen to define the same internal name) is split in
// two and compiled again, with a warning, since that costs every build.

use std::env;
use std::ffi::OsString;
use std::fs::{self, File};
use std::io::ErrorKind;
use std::path::{Path, PathBuf};
use std::process::{self, Child, Command, Stdio};
use std::thread;
use std::time::Duration;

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
    sources.sort();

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
    let mut compiler = Compiler { cxx, flags, src, obj_dir, jobs: jobs(), units_made: 0, cxx17_checked: false };
    let units = compiler.plan(&sources);
    let objects = compiler.build(units);

    let archive = out_dir.join("libtellwise_core.a");
    archive_objects(&ar, &archive, &objects);
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=tellwise_core");
    if let Some(stdlib) = cxx_stdlib() {
        println!("cargo:rustc-link-lib={}", stdlib);
    }
}

// Collects the .cc files below `src` (as paths relative to it) and watches
// every .cc and .h file, and every subfolder so that files added to it are
// seen. src/ itself holds the Rust sources too, so it is not watched whole.
fn scan(src: &Path, sources: &mut Vec<PathBuf>) {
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
                println!("cargo:rerun-if-changed={}", path.display());
                pending.push(path);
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

// One compiler run: a .cc file, or a generated unity file that includes
// several, and the object it makes.
struct Unit {
    input: PathBuf,
    object: PathBuf,
    log: PathBuf,
    sources: Vec<PathBuf>,
}

struct Compiler {
    cxx: Vec<OsString>,
    flags: Vec<OsString>,
    src: PathBuf,
    obj_dir: PathBuf,
    jobs: usize,
    units_made: usize,
    cxx17_checked: bool,
}

impl Compiler {
    // Splits the sources into one unit per job, balanced by size: each file,
    // largest first, joins the unit with the fewest bytes so far. (Bytes
    // balanced the units' compile times better than lines or statements.)
    fn plan(&mut self, sources: &[PathBuf]) -> Vec<Unit> {
        let count = self.jobs.min(sources.len());
        let mut sized: Vec<(u64, &PathBuf)> = sources
            .iter()
            .map(|s| (fs::metadata(self.src.join(s)).map_or(0, |m| m.len()), s))
            .collect();
        sized.sort_by(|a, b| b.0.cmp(&a.0).then(a.1.cmp(b.1)));
        let mut groups: Vec<(u64, Vec<PathBuf>)> = vec![(0, Vec::new()); count];
        for (size, source) in sized {
            let lightest = (0..count).min_by_key(|&i| groups[i].0).unwrap_or(0);
            groups[lightest].0 += size;
            groups[lightest].1.push(source.clone());
        }
        groups.into_iter().map(|(_, group)| self.unit(group)).collect()
    }

    // A unit for the given sources: the file itself for one, else a unity
    // file that includes them in path order.
    fn unit(&mut self, mut sources: Vec<PathBuf>) -> Unit {
        sources.sort();
        self.units_made += 1;
        let name = if sources.len() == 1 {
            slashed(&sources[0].with_extension("")).replace('/', "-")
        } else {
            format!("unity{}", self.units_made)
        };
        let input = if sources.len() == 1 {
            self.src.join(&sources[0])
        } else {
            let input = self.obj_dir.join(format!("{}.cc", name));
            let mut text = String::new();
            for source in &sources {
                text.push_str(&format!("#include \"{}\"\n", slashed(source)));
            }
            if let Err(e) = fs::write(&input, text) {
                fail(&format!("cannot write {}: {}", input.display(), e));
            }
            input
        };
        Unit {
            input,
            object: self.obj_dir.join(format!("{}.o", name)),
            log: self.obj_dir.join(format!("{}.log", name)),
            sources,
        }
    }

    // Compiles the units, splitting every unity unit that fails in two until
    // all compile; a single file that fails ends the build. Returns the
    // objects.
    fn build(&mut self, mut pending: Vec<Unit>) -> Vec<PathBuf> {
        let mut objects = Vec::new();
        while !pending.is_empty() {
            let results = self.compile(&pending);
            let mut retry = Vec::new();
            for (unit, ok) in pending.into_iter().zip(results) {
                if ok {
                    objects.push(unit.object);
                    continue;
                }
                if !self.cxx17_checked {
                    self.cxx17_checked = true;
                    if !self.supports_cxx17() {
                        eprint!("{}", fs::read_to_string(&unit.log).unwrap_or_default());
                        fail(&format!("`{}` cannot compile C++17; {}", self.name(), INSTALL_HINT));
                    }
                }
                if unit.sources.len() == 1 {
                    eprint!("{}", fs::read_to_string(&unit.log).unwrap_or_default());
                    fail(&format!("compiling {} failed (compiler output above)", unit.input.display()));
                }
                // Files of one unit clash only where a later file meets a name
                // of an earlier one, so a cut just before the file of the first
                // error parts them. An error in the first file is its own: it
                // is compiled alone, and reported as such.
                let log = fs::read_to_string(&unit.log).unwrap_or_default();
                let mut first = unit.sources;
                let at = match failing_include(&log, &unit.input) {
                    Some(0) => 1,
                    Some(i) if i < first.len() => {
                        println!(
                            "cargo:warning=tellwise: {} does not compile after {} in one unit (an internal name defined twice?); compiling them apart",
                            slashed(&first[i]),
                            first[..i].iter().map(|s| slashed(s)).collect::<Vec<_>>().join(", ")
                        );
                        i
                    }
                    _ => first.len() / 2,
                };
                let second = first.split_off(at);
                retry.push(self.unit(first));
                retry.push(self.unit(second));
            }
            pending = retry;
        }
        objects
    }

    // Runs the compiler on every unit, `jobs` at a time; whether each
    // succeeded, in the order of `units`.
    fn compile(&self, units: &[Unit]) -> Vec<bool> {
        let mut results = vec![false; units.len()];
        let mut running: Vec<(usize, Child)> = Vec::new();
        let mut next = 0;
        while next < units.len() || !running.is_empty() {
            while next < units.len() && running.len() < self.jobs {
                running.push((next, self.spawn(&units[next])));
                next += 1;
            }
            // std cannot wait for whichever child ends first, so poll.
            let before = running.len();
            let mut i = 0;
            while i < running.len() {
                match running[i].1.try_wait() {
                    Ok(None) => i += 1,
                    done => {
                        results[running[i].0] = matches!(done, Ok(Some(s)) if s.success());
                        running.swap_remove(i);
                    }
                }
            }
            if running.len() == before {
                thread::sleep(Duration::from_millis(2));
            }
        }
        results
    }

    fn spawn(&self, unit: &Unit) -> Child {
        let log = match File::create(&unit.log) {
            Ok(log) => log,
            Err(e) => fail(&format!("cannot write {}: {}", unit.log.display(), e)),
        };
        let child = command(&self.cxx)
            .args(&self.flags)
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
                fail(&format!("no C++ compiler `{}` found; {}", self.name(), INSTALL_HINT))
            }
            Err(e) => fail(&format!("cannot run `{}`: {}", self.name(), e)),
        }
    }

    // Asked only once something failed, to tell a compiler without C++17
    // from a fault in the sources.
    fn supports_cxx17(&self) -> bool {
        let probe = self.obj_dir.join("cxx17_probe.cc");
        if fs::write(&probe, "#if __cplusplus < 201703L\n#error no C++17\n#endif\n").is_err() {
            return true;
        }
        command(&self.cxx)
            .args(["-std=c++17", "-fsyntax-only"])
            .arg(&probe)
            .stderr(Stdio::null())
            .status()
            .map_or(false, |s| s.success())
    }

    fn name(&self) -> String {
        self.cxx[0].to_string_lossy().into_owned()
    }
}

// The path as an #include and the compilers' messages spell it.
fn slashed(path: &Path) -> String {
    let parts: Vec<String> = path.iter().map(|p| p.to_string_lossy().into_owned()).collect();
    parts.join("/")
}

// The line of the unity file `input` whose #include leads to the first error
// of a compiler log, counted from 0: GCC and Clang name it in the "In file
// included from" lines before the error, or in the error itself.
fn failing_include(log: &str, input: &Path) -> Option<usize> {
    let name = input.file_name()?.to_str()?;
    let lines: Vec<&str> = log.lines().collect();
    let error = lines.iter().position(|l| l.contains(": error:") || l.contains(": fatal error:"))?;
    for line in lines[..=error].iter().rev() {
        let mut rest = *line;
        while let Some(found) = rest.find(name) {
            let before = rest[..found].chars().last();
            let after = &rest[found + name.len()..];
            rest = after;
            if !matches!(before, None | Some('/') | Some('\\')) || !after.starts_with(':') {
                continue;
            }
            let digits: String = after[1..].chars().take_while(|c| c.is_ascii_digit()).collect();
            if let Ok(number) = digits.parse::<usize>() {
                return number.checked_sub(1);
            }
        }
    }
    None
}

fn archive_objects(ar: &[OsString], archive: &Path, objects: &[PathBuf]) {
    let _ = fs::remove_file(archive);
    let status = command(ar).arg("crs").arg(archive).args(objects).status();
    match status {
        Ok(s) if s.success() => {}
        Ok(_) => fail(&format!("`{}` could not write {}", ar[0].to_string_lossy(), archive.display())),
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
