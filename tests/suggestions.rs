// The fixes that the compiler offers for the mistakes of the compile-fail
// cases (tests/compile-fail/), as an editor's quick fix or `cargo fix`
// would apply them: none may rewrite a doc comment or a `#[tellwise]` text,
// where a replacement made for generated code would break the user's
// source.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{manifest_dir, toml_path, Scratch};
use std::fs;

// One suggested replacement: the file, its byte range and what the compiler
// would put there.
struct Suggestion {
    file: String,
    start: usize,
    end: usize,
    applicability: String,
}

// The value of `"key":` after `at` in one line of JSON: a number, or a
// string without escapes (file names, applicabilities).
fn field<'a>(json: &'a str, at: usize, key: &str) -> Option<(&'a str, usize)> {
    let needle = format!("\"{}\":", key);
    let begin = at + json[at..].find(&needle)? + needle.len();
    let rest = &json[begin..];
    let (value, length) = if let Some(quoted) = rest.strip_prefix('"') {
        let end = quoted.find('"')?;
        (&quoted[..end], end + 2)
    } else {
        let end = rest.find([',', '}']).unwrap_or(rest.len());
        (&rest[..end], end)
    };
    Some((value, begin + length))
}

// Every span of the compiler's JSON messages that carries a replacement. A
// span is an object whose keys come in alphabetical order, from
// `byte_end` to `text`.
fn suggestions(stdout: &str) -> Vec<Suggestion> {
    let mut found = Vec::new();
    for line in stdout.lines() {
        let mut at = 0;
        while let Some(i) = line[at..].find("\"suggested_replacement\":\"") {
            let replacement = at + i;
            at = replacement + 1;
            let start = match line[..replacement].rfind("{\"byte_end\":") {
                Some(start) => start,
                None => continue,
            };
            let end = line[replacement..].find("\"text\":").map_or(line.len(), |e| replacement + e);
            let span = &line[start..end];
            let number = |key| field(span, 0, key).and_then(|(v, _)| v.parse::<usize>().ok());
            let text = |key| field(span, 0, key).map_or(String::new(), |(v, _)| v.to_string());
            if let (Some(start), Some(end)) = (number("byte_start"), number("byte_end")) {
                let (file, applicability) = (text("file_name"), text("suggestion_applicability"));
                found.push(Suggestion { file, start, end, applicability });
            }
        }
    }
    found
}

// Whether the byte range touches a line that holds a text of the derive.
fn touches_a_text(source: &str, start: usize, end: usize) -> bool {
    let line_start = source[..start.min(source.len())].rfind('\n').map_or(0, |i| i + 1);
    let line_end = source[end.min(source.len())..].find('\n').map_or(source.len(), |i| end + i);
    source[line_start..line_end].lines().any(|line| {
        let line = line.trim_start();
        line.starts_with("///") || line.starts_with("/**") || line.contains("#[tellwise")
    })
}

#[test]
fn no_fix_the_compiler_offers_rewrites_a_text() {
    let folder = manifest_dir().join("tests").join("compile-fail");
    let mut cases: Vec<_> = fs::read_dir(&folder)
        .expect("read the compile-fail folder")
        .map(|entry| entry.expect("a folder entry").path())
        .filter(|path| path.extension().map_or(false, |e| e == "rs"))
        .collect();
    cases.sort();
    let targets: String = cases
        .iter()
        .map(|path| {
            let name = path.file_stem().expect("a file name").to_string_lossy();
            format!("[[bin]]\nname = \"{}\"\npath = {}\n\n", name, toml_path(path))
        })
        .collect();
    let scratch = Scratch::new("suggestions", "2021", &targets);
    scratch.build_tellwise();

    let mut offending = Vec::new();
    let mut seen = 0;
    for path in &cases {
        let name = path.file_stem().expect("a file name").to_string_lossy().into_owned();
        let output = scratch.cargo("build", &["--message-format", "json", "--bin", &name]);
        assert!(!output.status.success(), "{} compiled, but must fail", name);
        for suggestion in suggestions(&String::from_utf8_lossy(&output.stdout)) {
            seen += 1;
            let source = match fs::read_to_string(scratch.dir.join(&suggestion.file)) {
                Ok(source) => source,
                Err(_) => continue, // the standard library's or a scratch file
            };
            let applies = suggestion.applicability == "MachineApplicable"
                || suggestion.applicability == "MaybeIncorrect";
            if applies && touches_a_text(&source, suggestion.start, suggestion.end) {
                offending.push(format!(
                    "{}: {} replaces bytes {}..{} of {}",
                    name, suggestion.applicability, suggestion.start, suggestion.end, suggestion.file
                ));
            }
        }
    }
    eprintln!("{} suggested replacements read over {} cases", seen, cases.len());
    assert!(offending.is_empty(), "fixes that rewrite a text:\n{}", offending.join("\n"));
}
