// The command lines of the build script on platforms that cannot run here.
//
// The build script is compiled from build.rs and run as cargo would run it
// for another target: its environment says which (`TARGET`, `HOST`,
// `CARGO_CFG_TARGET_*`), and the compilers and archivers it may call are
// stand-ins that record how they were called and make the file the call
// asks for. What each target gives, the compiler and archiver command lines
// and the `cargo:` lines printed, is compared with tests/build_commands.txt.
// Paths read `$DIR` (this package), `$OUT_DIR` and `$TOOLS` (the stand-ins);
// the `rerun-if-changed` lines, one per source file, are left out. The
// compiler runs in parallel, so its lines are sorted.
//
// After a deliberate change, rewrite the table and read its diff:
//
//     TELLWISE_BLESS=1 cargo test --test build_commands
#![cfg(unix)]

use std::fs;
use std::os::unix::fs::PermissionsExt;
use std::path::{Path, PathBuf};
use std::process::Command;

// Records its name and arguments on one line of compiler.log or
// archiver.log, and makes the object (`-o FILE`, `/FoFILE`) or the archive
// (`crs FILE`, `/OUT:FILE`). STANDIN_FAIL makes a compiler fail.
const STANDIN: &str = r#"#!/bin/sh
name=${0##*/}
case "$name" in
  ar|lib.exe|llvm-lib) log=archiver ;;
  *) log=compiler ;;
esac
line=$name
for arg in "$@"; do line="$line $arg"; done
printf '%s\n' "$line" >>"$RECORD/$log.log"
[ "$log" = compiler ] && [ -n "$STANDIN_FAIL" ] && exit 1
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
        vars: &[],
    },
    Case {
        title: "FreeBSD",
        target: "x86_64-unknown-freebsd",
        os: "freebsd",
        env: "",
        features: TARGET_FEATURES,
        vars: &[],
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

#[test]
fn build_commands_match_the_table_for_every_platform() {
    let manifest = Path::new(env!("CARGO_MANIFEST_DIR"));
    let work = Path::new(env!("CARGO_TARGET_TMPDIR")).join("tellwise-build-commands");
    let _ = fs::remove_dir_all(&work);
    let tools = work.join("tools");
    fs::create_dir_all(&tools).expect("create the stand-ins' folder");
    for name in STANDINS {
        let path = tools.join(name);
        fs::write(&path, STANDIN).expect("write a stand-in");
        fs::set_permissions(&path, fs::Permissions::from_mode(0o755)).expect("make a stand-in executable");
    }
    let script = compile_build_script(manifest, &work);

    let mut table = String::new();
    for (index, case) in CASES.iter().enumerate() {
        let out_dir = work.join(format!("out{}", index));
        let record = work.join(format!("record{}", index));
        fs::create_dir_all(&out_dir).expect("create OUT_DIR");
        fs::create_dir_all(&record).expect("create the record folder");
        let mut run = Command::new(&script);
        run.env_clear()
            .env("PATH", format!("{}:/usr/bin:/bin", tools.display()))
            .env("RECORD", &record)
            .env("CARGO_MANIFEST_DIR", manifest)
            .env("OUT_DIR", &out_dir)
            .env("TARGET", case.target)
            .env("HOST", case.target)
            .env("CARGO_CFG_TARGET_OS", case.os)
            .env("CARGO_CFG_TARGET_ENV", case.env)
            .env("CARGO_CFG_TARGET_FEATURE", case.features)
            .env("NUM_JOBS", "2")
            .current_dir(manifest);
        for (name, value) in case.vars {
            run.env(name, value.replace("$TOOLS", &tools.to_string_lossy()));
        }
        let output = run.output().expect("run the build script");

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
        table += &normalise(&entry, &[(&out_dir, "$OUT_DIR"), (&tools, "$TOOLS"), (manifest, "$DIR")]);
    }

    let expected_file = manifest.join("tests").join("build_commands.txt");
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
