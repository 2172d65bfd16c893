// The name under which the crate being compiled depends on tellwise, when
// its manifest renames the dependency (`errs = { package = "tellwise" }`):
// the generated code must then name the helpers through `::errs`. The
// manifest is read once per compiler process and folder (a macro server
// serves many crates from one process), and never when the variable is
// unset, as it is outside cargo.

use std::ffi::OsString;
use std::path::Path;
use std::sync::Mutex;

// The folder last asked for, and its answer.
static LAST: Mutex<Option<(OsString, Option<String>)>> = Mutex::new(None);

/// The name of the dependency on `package`, as the crate's code writes it
/// (`-` read as `_`), when it differs from `package`.
pub fn renamed_dependency(package: &str) -> Option<String> {
    let folder = std::env::var_os("CARGO_MANIFEST_DIR")?;
    let mut last = LAST.lock().unwrap_or_else(|poisoned| poisoned.into_inner());
    if let Some((cached, name)) = last.as_ref() {
        if *cached == folder {
            return name.clone();
        }
    }
    let name = std::fs::read_to_string(Path::new(&folder).join("Cargo.toml"))
        .ok()
        .and_then(|manifest| dependency_key(&manifest, package))
        .map(|key| key.replace('-', "_"))
        .filter(|name| name != package);
    *last = Some((folder, name.clone()));
    name
}

/// The key of the dependency table entry that names `package`, read line by
/// line: `key = { package = "..." }` in a dependencies table (any kind, any
/// target), or `package = "..."` in a table `[dependencies.key]`. TOML keeps
/// an inline table on one line, so a line is enough.
fn dependency_key(manifest: &str, package: &str) -> Option<String> {
    let wanted = format!("package=\"{}\"", package);
    let wanted_literal = format!("package='{}'", package);
    let names_package = |text: &str| {
        let text: String = text.chars().filter(|c| !c.is_whitespace()).collect();
        text.contains(&wanted) || text.contains(&wanted_literal)
    };
    // In a dependencies table, and the key of a `[dependencies.key]` one.
    let mut in_dependencies = false;
    let mut table_key: Option<String> = None;
    for line in manifest.lines() {
        let line = line.trim();
        if let Some(header) = line.strip_prefix('[') {
            let header = header.split(']').next().unwrap_or_default();
            let segments: Vec<&str> = header.split('.').map(|s| s.trim().trim_matches('"')).collect();
            let is_dependencies = |s: &&str| s.ends_with("dependencies");
            in_dependencies = segments.last().map_or(false, is_dependencies);
            table_key = match segments.as_slice() {
                [.., table, key] if is_dependencies(table) => Some(key.to_string()),
                _ => None,
            };
            continue;
        }
        if let Some(key) = &table_key {
            if line.starts_with("package") && names_package(line) {
                return Some(key.clone());
            }
        } else if in_dependencies {
            if let Some((key, value)) = line.split_once('=') {
                if value.trim_start().starts_with('{') && names_package(value) {
                    return Some(key.trim().trim_matches('"').to_string());
                }
            }
        }
    }
    None
}

#[cfg(test)]
mod tests {
    use super::dependency_key;

    #[test]
    fn finds_the_key_of_a_renamed_dependency() {
        let cases: &[(&str, Option<&str>)] = &[
            ("[dependencies]\ntellwise = \"0.1\"\n", None),
            ("[dependencies]\nerrs = { package = \"tellwise\", version = \"0.1\" }\n", Some("errs")),
            ("[dependencies]\nmy-errs = {package='tellwise',path=\"..\"}\n", Some("my-errs")),
            ("[dev-dependencies]\n\"errs\" = { package = \"tellwise\" }\n", Some("errs")),
            ("[target.'cfg(unix)'.dependencies]\nerrs = { package = \"tellwise\" }\n", Some("errs")),
            ("[dependencies.errs]\nversion = \"0.1\"\npackage = \"tellwise\"\n", Some("errs")),
            // Another package, or the word in another table, is no renaming.
            ("[dependencies]\nerrs = { package = \"tellwise-derive\" }\n", None),
            ("[package]\nname = \"x\"\n[features]\nerrs = { package = \"tellwise\" }\n", None),
            ("[dependencies.errs]\nversion = \"0.1\"\n[package]\npackage = \"tellwise\"\n", None),
        ];
        for (manifest, expected) in cases {
            assert_eq!(dependency_key(manifest, "tellwise").as_deref(), *expected, "{}", manifest);
        }
    }
}
