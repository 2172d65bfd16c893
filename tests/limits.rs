// Depth and size through the real compiler: a field type nested 5,000
// parentheses deep, a discriminant nested 1,000 deep and an enum of 10,000
// variants derive `Display` in a user crate built with cargo, and the
// program prints what their texts say. The derive runs on the compiler's own
// thread, whose stack it does not choose.

#[path = "crates/scratch.rs"]
mod scratch;

use scratch::{toml_path, Scratch};
use std::fmt::Write as _;
use std::fs;

const DEPTH: usize = 5_000;
// The compiler's own expression parser overflows its stack long before 5,000
// parentheses in a discriminant.
const EXPRESSION_DEPTH: usize = 1_000;
const VARIANTS: usize = 10_000;

// `inner` in `depth` pairs of parentheses.
fn nested(inner: &str, depth: usize) -> String {
    format!("{}{}{}", "(".repeat(depth), inner, ")".repeat(depth))
}

fn program() -> String {
    let mut source = String::from("#![allow(unused_parens, dead_code)]\n\n");
    source += "/// deep {0} and {1}\n#[derive(tellwise::Display)]\n";
    source += &format!("struct Deep({}, u16);\n\n", nested("u8", DEPTH));

    source += "#[derive(tellwise::Display)]\n#[repr(u32)]\nenum Discriminant {\n";
    source += &format!("    /// nested discriminant\n    A = {},\n}}\n\n", nested("1", EXPRESSION_DEPTH));

    source += "#[derive(tellwise::Display)]\nenum Large {\n";
    for i in 0..VARIANTS {
        let _ = writeln!(source, "    /// variant {i} holds {{0}}\n    V{i}(u32),", i = i);
    }
    source += "}\n\n";

    source += "fn main() {\n";
    source += "    println!(\"{}\", Deep(7, 8));\n";
    source += "    println!(\"{}\", Discriminant::A);\n";
    for i in [0, 1, VARIANTS / 2, VARIANTS - 1] {
        let _ = writeln!(source, "    println!(\"{{}}\", Large::V{i}({i} * 3));", i = i);
    }
    source += "}\n";
    source
}

#[test]
fn deep_nesting_and_a_large_enum_build_and_print() {
    let scratch_dir = std::path::Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("tellwise-e2e")
        .join("limits");
    fs::create_dir_all(&scratch_dir).expect("create the scratch folder");
    let main = scratch_dir.join("main.rs");
    fs::write(&main, program()).expect("write the program");
    let targets = format!("[[bin]]\nname = \"limits\"\npath = {}\n", toml_path(&main));
    let scratch = Scratch::new("limits", "2021", &targets);
    scratch.build_tellwise();

    let output = scratch.cargo("run", &["--bin", "limits"]);
    assert!(
        output.status.success(),
        "the program does not build or run:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
    let mut expected = String::from("deep 7 and 8\nnested discriminant\n");
    for i in [0, 1, VARIANTS / 2, VARIANTS - 1] {
        let _ = writeln!(expected, "variant {} holds {}", i, i * 3);
    }
    assert_eq!(String::from_utf8_lossy(&output.stdout), expected);
}
