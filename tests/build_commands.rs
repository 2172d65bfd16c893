// The command lines of the build script on platforms that cannot run here.
//
// The build script is compiled from build.rs and run as cargo would run it
// for another target: its environment says which (`TARGET`, `HOST`,
// `CARGO_CFG_TARGET_*`), and the compilers and archivers it may call are
// stand-ins that record how they were called and make the file the call
// asks for. What each target gives, the compiler and archiver command lines
// and the `cargo:` lines printed, is compared with tests/build_commands.txt.
// Paths read `$DIR` (the macro crate), `$OUT_DIR` and `$TOOLS` (the stand-ins);
// the `rerun-if-changed` lines, one per source file, are left out. The
// compiler runs in parallel, so its lines are sorted.
//
// After a deliberate change, rewrite the table and read its diff:
//
//     TELLWISE_BLESS=1 cargo test --test build_commands
#![cfg(unix)]

use std::fs;
use std::io::{Read, Write};
use std::os::unix::fs::PermissionsExt;
use std::path::{Path, PathBuf};
use std::process::Command;

// Records its name and arguments on one line of compiler.log or
// archiver.log, and makes the object (`-o FILE`, `/FoFILE`) or the archive
// (`crs FILE`, `/OUT:FILE`). STANDIN_FAIL makes a compiler fail;
// STANDIN_CLANG makes it refuse GCC's own optimisation flags, as Clang
// does.
// STANDIN_HOLD makes a compiler take that many seconds, and record in
// at_once.log how many compilers run as it starts.
const STANDIN: &str = r#"#!/bin/sh
name=${0##*/}
case "$name" in
  ar|lib.exe|llvm-lib) log=archiver ;;
  *) log=compiler ;;
esac
line=$name
for arg in "$@"; do line="$line $arg"; done
printf '%s\n' "$line" >>"$RECORD/$log.log"
if [ "$log" = compiler ] && [ -n "$STANDIN_HOLD" ]; then
  mkdir "$RECORD/running.$$"
  ls -d "$RECORD"/running.* | wc -l >>"$RECORD/at_once.log"
  sleep "$STANDIN_HOLD"
  rmdir "$RECORD/running.$$"
fi
[ "$log" = compiler ] && [ -n "$STANDIN_FAIL" ] && exit 1
case "$line" in *" -fno-tree-ccp "*) [ -n "$STANDIN_CLANG" ] && exit 1 ;; esac
previous=
for arg in "$@"; do
  case "$arg" in
    /Fo*) : >"${arg#/Fo}" ;;
    /OUT:*) : >"${arg#/OUT:}" ;;
    *) if [ "$previous" = -o ] || [ "$previous" = crs ]; then : >"$arg"; fi ;;
  esac
  previous=$arg
done
exit 0
"#;

const STANDINS: &[&str] = &["c++", "ar", "cl.exe", "clang-cl", "lib.exe", "llvm-lib"];

const TARGET_FEATURES: &str = "fxsr,sse,sse2";

struct Case {
    title: &'static str,
    target: &'static str,
    os: &'static str,
    env: &'static str,
    features: &'static str,
    // Variables beyond the target's; a value may name `$TOOLS`.
    vars: &'static [(&'static str, &'static str)],
}

const CASES: &[Case] = &[
    Case {
        title: "cl.exe, the default",
        target: "x86_64-pc-windows-msvc",
        os: "windows",
        env: "msvc",
        features: TARGET_FEATURES,
        vars: &[],
    },
    Case {
        title: "cl.exe with a static C runtime",
        target: "x86_64-pc-windows-msvc",
        os: "windows",
        env: "msvc",
        features: "crt-static,fxsr,sse,sse2",
        vars: &[],
    },
    Case {
        title: "clang-cl",
        target: "x86_64-pc-windows-msvc",
        os: "windows",
        env: "msvc",
        features: TARGET_FEATURES,
        vars: &[("CXX", "clang-cl")],
    },
    Case {
        title: "a compiler without C++17",
        target: "x86_64-pc-windows-msvc",
        os: "windows",
        env: "msvc",
        features: TARGET_FEATURES,
        // One unit, so that no other compiler run is left to race the failure.
        vars: &[("STANDIN_FAIL", "1"), ("NUM_JOBS", "1")],
    },
    Case {
        title: "no compiler",
        target: "x86_64-pc-windows-msvc",
        os: "windows",
        env: "msvc",
        features: TARGET_FEATURES,
        vars: &[("CXX", "$TOOLS/missing/cl.exe")],
    },
    Case {
        title: "MinGW",
        target: "x86_64-pc-windows-gnu",
        os: "windows",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[],
    },
    Case {
        title: "Apple Clang",
        target: "aarch64-apple-darwin",
        os: "macos",
        env: "",
        features: "aes,crc,neon",
        vars: &[("STANDIN_CLANG", "1")],
    },
    Case {
        title: "FreeBSD",
        target: "x86_64-unknown-freebsd",
        os: "freebsd",
        env: "",
        features: TARGET_FEATURES,
        vars: &[("STANDIN_CLANG", "1")],
    },
    Case {
        title: "GNU/Linux",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[],
    },
    Case {
        title: "a compiler without C++17",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[("STANDIN_FAIL", "1"), ("NUM_JOBS", "1")],
    },
    Case {
        title: "the target's own variables and CXXSTDLIB win",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXX_x86_64_unknown_linux_gnu", "$TOOLS/c++ -m64"),
            ("CXX", "$TOOLS/missing/c++"),
            ("CXXFLAGS", "-O2 -flto"),
            ("AR_x86_64-unknown-linux-gnu", "$TOOLS/ar"),
            ("CXXSTDLIB", "c++"),
        ],
    },
    Case {
        title: "CXXFLAGS_<target> replaces HOST_CXXFLAGS and CXXFLAGS",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXFLAGS_x86_64-unknown-linux-gnu", "-DTARGET"),
            ("HOST_CXXFLAGS", "-DHOST"),
            ("CXXFLAGS", "-DPLAIN"),
        ],
    },
    Case {
        title: "CXXFLAGS_<target_with_underscores> replaces HOST_CXXFLAGS and CXXFLAGS",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXFLAGS_x86_64_unknown_linux_gnu", "-DTARGET"),
            ("HOST_CXXFLAGS", "-DHOST"),
            ("CXXFLAGS", "-DPLAIN"),
        ],
    },
    Case {
        title: "HOST_CXXFLAGS replaces CXXFLAGS",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("HOST_CXXFLAGS", "-DHOST"),
            ("CXXFLAGS", "-DPLAIN"),
        ],
    },
    Case {
        title: "an empty CXXFLAGS_<target> counts as unset",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXFLAGS_x86_64-unknown-linux-gnu", ""),
            ("CXXFLAGS", "-DPLAIN"),
        ],
    },
    Case {
        title: "instrumentation is turned off after the user's flags",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXFLAGS", "-O2 --coverage -fprofile-arcs -ftest-coverage -fprofile-generate=/tmp/profile -fprofile-instr-generate -fcoverage-mapping -fsanitize=address -fsanitize-recover=all -fsanitize=undefined -fsanitize-coverage=trace-pc,trace-cmp"),
        ],
    },
    Case {
        title: "CXXSTDLIB_<target> comes before HOST_CXXSTDLIB and CXXSTDLIB",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXSTDLIB_x86_64-unknown-linux-gnu", "c++"),
            ("HOST_CXXSTDLIB", "stdc++_host"),
            ("CXXSTDLIB", "stdc++_plain"),
        ],
    },
    Case {
        title: "CXXSTDLIB_<target_with_underscores> comes before HOST_CXXSTDLIB",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXSTDLIB_x86_64_unknown_linux_gnu", "c++"),
            ("HOST_CXXSTDLIB", "stdc++_host"),
        ],
    },
    Case {
        title: "HOST_CXXSTDLIB comes before CXXSTDLIB",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("HOST_CXXSTDLIB", "c++"),
            ("CXXSTDLIB", "stdc++_plain"),
        ],
    },
    Case {
        title: "an empty CXXSTDLIB_<target> is found, and stops the build",
        target: "x86_64-unknown-linux-gnu",
        os: "linux",
        env: "gnu",
        features: TARGET_FEATURES,
        vars: &[
            ("CXXSTDLIB_x86_64-unknown-linux-gnu", ""),
            ("CXXSTDLIB", "stdc++"),
        ],
    },
];

// The build script, compiled, beside its stand-in tools in `work`.
struct Bench {
    manifest: &'static Path,
    work: PathBuf,
    tools: PathBuf,
    script: PathBuf,
}

impl Bench {
    fn new(name: &str) -> Bench {
        // The macro crate, whose build script this is.
        let manifest = Path::new(concat!(env!("CARGO_MANIFEST_DIR"), "/derive"));
        let work = Path::new(env!("CARGO_TARGET_TMPDIR")).join(name);
        let _ = fs::remove_dir_all(&work);
        let tools = work.join("tools");
        fs::create_dir_all(&tools).expect("create the stand-ins' folder");
        for name in STANDINS {
            let path = tools.join(name);
            fs::write(&path, STANDIN).expect("write a stand-in");
            fs::set_permissions(&path, fs::Permissions::from_mode(0o755)).expect("make a stand-in executable");
        }
        let script = compile_build_script(manifest, &work);
        Bench { manifest, work, tools, script }
    }

    // The folders of run `index`: its OUT_DIR and its record of tool calls.
    fn folders(&self, index: usize) -> (PathBuf, PathBuf) {
        let out_dir = self.work.join(format!("out{}", index));
        let record = self.work.join(format!("record{}", index));
        fs::create_dir_all(&out_dir).expect("create OUT_DIR");
        fs::create_dir_all(&record).expect("create the record folder");
        (out_dir, record)
    }

    // `program` (the build script, or a shell that runs it) as cargo runs
    // the script for `case`'s target, with no other variable set.
    fn command(&self, program: &Path, case: &Case, out_dir: &Path, record: &Path) -> Command {
        let mut run = Command::new(program);
        run.env_clear()
            .env("PATH", format!("{}:/usr/bin:/bin", self.tools.display()))
            .env("RECORD", record)
            .env("CARGO_MANIFEST_DIR", self.manifest)
            .env("OUT_DIR", out_dir)
            .env("TARGET", case.target)
            .env("HOST", case.target)
            .env("CARGO_CFG_TARGET_OS", case.os)
            .env("CARGO_CFG_TARGET_ENV", case.env)
            .env("CARGO_CFG_TARGET_FEATURE", case.features)
            .env("NUM_JOBS", "2")
            .current_dir(self.manifest);
        for (name, value) in case.vars {
            run.env(name, value.replace("$TOOLS", &self.tools.to_string_lossy()));
        }
        run
    }
}

#[test]
fn build_commands_match_the_table_for_every_platform() {
    let bench = Bench::new("tellwise-build-commands");
    let (manifest, tools) = (bench.manifest, &bench.tools);

    let mut table = String::new();
    for (index, case) in CASES.iter().enumerate() {
        let (out_dir, record) = bench.folders(index);
        let output = bench.command(&bench.script, case, &out_dir, &record).output().expect("run the build script");


        let mut entry = format!("== {}: {}\n", case.target, case.title);
        for (name, value) in case.vars {
            entry += &format!("{}={}\n", name, value);
        }
        entry += &format!("exit: {}\n", if output.status.success() { "success" } else { "failure" });
        let stdout = String::from_utf8_lossy(&output.stdout);
        for line in stdout.lines().filter(|l| !l.starts_with("cargo:rerun-if-changed=")) {
            entry += &format!("{}\n", line);
        }
        for line in String::from_utf8_lossy(&output.stderr).lines().filter(|l| l.starts_with("error: ")) {
            entry += &format!("{}\n", line);
        }
        let mut compiler = read_lines(&record.join("compiler.log"));
        compiler.sort();
        for line in compiler.iter().chain(&read_lines(&record.join("archiver.log"))) {
            entry += &format!("$ {}\n", line);
        }
        entry += "\n";
        table += &normalise(&entry, &[(&out_dir, "$OUT_DIR"), (tools, "$TOOLS"), (manifest, "$DIR")]);
    }

    let expected_file = Path::new(env!("CARGO_MANIFEST_DIR")).join("tests").join("build_commands.txt");
    if std::env::var_os("TELLWISE_BLESS").map_or(false, |v| v == "1") {
        fs::write(&expected_file, &table).expect("write the table");
        return;
    }
    let expected = fs::read_to_string(&expected_file).unwrap_or_default();
    assert!(
        table == expected,
        "the build script's commands differ from {} (rewrite it with TELLWISE_BLESS=1)\n{}",
        expected_file.display(),
        difference(&expected, &table)
    );
}

// How a run hands the build script its jobserver.
#[derive(Clone, Copy)]
enum Jobserver {
    // None: NUM_JOBS (2) says how many compilers may run.
    Absent,
    // `--jobserver-auth=fifo:PATH`, as make 4.4 passes it.
    Fifo,
    // `--jobserver-auth=R,W`, descriptors inherited, as cargo passes them.
    Descriptors,
}

struct JobCase {
    title: &'static str,
    jobserver: Jobserver,
    // Jobs in the jobserver beyond the one the script runs on.
    spare: usize,
    fail: bool,
    // The most compilers that must be seen running at once.
    at_once: usize,
}

const JOB_CASES: &[JobCase] = &[
    JobCase { title: "make -j1: no job to spare", jobserver: Jobserver::Fifo, spare: 0, fail: false, at_once: 1 },
    JobCase { title: "one job to spare", jobserver: Jobserver::Fifo, spare: 1, fail: false, at_once: 2 },
    JobCase { title: "cargo's descriptors, no job to spare", jobserver: Jobserver::Descriptors, spare: 0, fail: false, at_once: 1 },
    JobCase { title: "cargo's descriptors, one job to spare", jobserver: Jobserver::Descriptors, spare: 1, fail: false, at_once: 2 },
    JobCase { title: "failing compiles give their jobs back", jobserver: Jobserver::Fifo, spare: 1, fail: true, at_once: 2 },
    JobCase { title: "no jobserver", jobserver: Jobserver::Absent, spare: 0, fail: false, at_once: 2 },
];

// The build script plans two units (NUM_JOBS=2) and runs them with stand-in
// compilers that each take a while: it runs no more compilers at once than
// the jobserver lends it jobs, one on its own job and one per job borrowed,
// and at the end every job borrowed is back in the jobserver.
#[test]
#[cfg(target_os = "linux")]
fn compilers_run_only_on_the_jobs_the_jobserver_lends() {
    let bench = Bench::new("tellwise-build-jobs");
    let linux = CASES.iter().find(|case| case.title == "GNU/Linux").expect("the GNU/Linux case");
    let mut failures = Vec::new();
    for (index, case) in JOB_CASES.iter().enumerate() {
        let (out_dir, record) = bench.folders(index);
        let fifo = bench.work.join(format!("jobserver{}", index));
        let made = Command::new("mkfifo").arg(&fifo).status().expect("run mkfifo");
        assert!(made.success(), "mkfifo {}", fifo.display());
        // Held open for the whole run, so that the jobs written stay in it.
        let mut jobs = fs::OpenOptions::new().read(true).write(true).open(&fifo).expect("open the jobserver");
        jobs.write_all(&b"+".repeat(case.spare)).expect("fill the jobserver");

        let mut run = match case.jobserver {
            Jobserver::Descriptors => {
                let mut shell = bench.command(Path::new("/bin/sh"), linux, &out_dir, &record);
                shell.arg("-c").arg("exec 3<>\"$1\"; exec \"$2\"").arg("sh").arg(&fifo).arg(&bench.script);
                shell.env("CARGO_MAKEFLAGS", "-j --jobserver-fds=3,3 --jobserver-auth=3,3");
                shell
            }
            _ => bench.command(&bench.script, linux, &out_dir, &record),
        };
        if let Jobserver::Fifo = case.jobserver {
            run.env("CARGO_MAKEFLAGS", format!("-j --jobserver-auth=fifo:{}", fifo.display()));
        }
        run.env("STANDIN_HOLD", "0.5");
        if case.fail {
            run.env("STANDIN_FAIL", "1");
        }
        let output = run.output().expect("run the build script");

        let at_once = read_lines(&record.join("at_once.log"));
        let most = at_once.iter().map(|n| n.trim().parse::<usize>().expect("a count")).max().unwrap_or(0);
        // A mark after the jobs left, so that reading them back ends.
        jobs.write_all(b"!").expect("mark the jobserver's end");
        let mut left = Vec::new();
        let mut byte = [0u8];
        while jobs.read_exact(&mut byte).is_ok() && byte[0] != b'!' {
            left.push(byte[0]);
        }
        let compiled = read_lines(&record.join("compiler.log")).iter().filter(|l| l.contains(" -c ")).count();
        // A compiler that fails is given both units again, without GCC's flags.
        let compiles = if case.fail { 4 } else { 2 };
        let problems = [
            (output.status.success() == case.fail, format!("exit status {}", output.status)),
            (compiled != compiles, format!("{} units compiled, not {}", compiled, compiles)),
            (most != case.at_once, format!("{} compilers at once, not {}", most, case.at_once)),
            (left != b"+".repeat(case.spare), format!("the jobserver holds {:?} after the run", left)),
        ];
        for (failed, problem) in problems {
            if failed {
                failures.push(format!("{}: {}\n{}", case.title, problem, String::from_utf8_lossy(&output.stderr)));
            }
        }
    }
    assert!(failures.is_empty(), "\n{}", failures.join("\n"));
}

// build.rs as cargo compiles it: it has no dependencies, so rustc alone will do.
fn compile_build_script(manifest: &Path, work: &Path) -> PathBuf {
    let script = work.join("build-script-build");
    let rustc = std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into());
    let output = Command::new(rustc)
        .args(["--edition", "2021", "--crate-name", "build_script_build", "--crate-type", "bin"])
        .arg(manifest.join("build.rs"))
        .arg("-o")
        .arg(&script)
        .output()
        .expect("run rustc");
    assert!(output.status.success(), "build.rs does not compile:\n{}", String::from_utf8_lossy(&output.stderr));
    script
}

fn read_lines(path: &Path) -> Vec<String> {
    fs::read_to_string(path).map(|text| text.lines().map(str::to_string).collect()).unwrap_or_default()
}

fn normalise(text: &str, paths: &[(&Path, &str)]) -> String {
    let mut text = text.to_string();
    for (path, name) in paths {
        text = text.replace(&*path.to_string_lossy(), name);
    }
    text
}

// The lines of each side that the other lacks, in order, for the message.
fn difference(expected: &str, actual: &str) -> String {
    let mut out = String::new();
    for (mark, from, other) in [("-", expected, actual), ("+", actual, expected)] {
        let others: Vec<&str> = other.lines().collect();
        for line in from.lines().filter(|line| !others.contains(line)) {
            out += &format!("{} {}\n", mark, line);
        }
    }
    out
}
