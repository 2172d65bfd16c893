/*
 * Checks which placeholders of a display text are accepted and what is said of one that names no
 * field. A table pairs each Rust source with the error messages expected for it, and one loop
 * derives the source through derive_text and compares. The rows go through structs with named,
 * positional and no fields, keywords as field names, and enums, whose arms are checked one by one.
 */
#include "core_text.h"
#include "attr/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outcome.h"

namespace tellwise {
namespace {

using support::Kind;

// Which references a text may make, and what a reference to no field says.
TEST(MakeArguments, ReferencesMustNameAFieldOfTheirSite) {
  struct Case {
    const char* source;
    std::vector<std::string> errors;  // empty: it expands
  };
  // `{nmae}` and `{Name}` are close to `name` and get a suggestion, while `{ab}` is close to
  // neither `xy` nor `cd` and gets the list of fields. A bad reference does not end the check, so
  // `{user} and {host}` gives two messages. The twenty-digit position does not fit in 64 bits and
  // must still be reported as an ordinary missing field. In the prefixed enum, `{0}` suits A but
  // fails once each in B and C. In the last row the bare `{}` is what leaves the text to the
  // compiler, so the bad `{nmae}` beside it goes unreported.
  const Case cases[] = {
      {"/// {name} {name:?} {self:?}\nstruct S { name: u8 }", {}},
      // A raw identifier that is no keyword is named without `r#`; a named
      // field called `_0` is what `{0}` names.
      {"/// {name} {0}\nstruct S { r#name: u8, _0: u8 }", {}},
      {"/// {nmae}\nstruct S { name: u8 }",
       {"`{nmae}` names no field of struct `S`; did you mean `{name}`?"}},
      {"/// {Name}\nstruct S { name: u8, other: u8 }",
       {"`{Name}` names no field of struct `S`; did you mean `{name}`?"}},
      {"/// {ab}\nstruct S { xy: u8, cd: u8 }",
       {"`{ab}` names no field of struct `S`; its fields are `{xy}` and `{cd}`"}},
      {"/// {user} and {host}\nstruct S { id: u8 }",
       {"`{user}` names no field of struct `S`; its fields are `{id}`",
        "`{host}` names no field of struct `S`; its fields are `{id}`"}},
      {"/// {x}\nstruct S;", {"`{x}` names no field of struct `S`, which has no fields"}},
      {"/// {0}\nstruct S {}", {"`{0}` names no field of struct `S`, which has no fields"}},
      {"/// {3}\nstruct S(u8);",
       {"`{3}` names no field of struct `S`, which has 1 field, `{0}`"}},
      {"/// {3}\nstruct S(u8, u8, u8);",
       {"`{3}` names no field of struct `S`, which has 3 fields, `{0}`, `{1}` and `{2}`"}},
      {"/// {00} {99999999999999999999}\nstruct S(u8);",
       {"`{00}` names no field of struct `S`; write `{0}`, without the leading zeros",
        "`{99999999999999999999}` names no field of struct `S`, which has 1 field, `{0}`"}},
      {"/// {0}\nstruct S { a: u8, b: u8 }",
       {"`{0}` names no field of struct `S`: its fields have names, so write `{a}` or `{b}`"}},
      {"/// {a}\nstruct S(u8, u8);",
       {"`{a}` names no field of struct `S`: its fields have no names, so write their "
        "positions, `{0}` or `{1}`"}},
      {"/// {type} {fn}\nstruct S { r#type: u8, r#fn: u8 }",
       {"`{type}` cannot name the field `r#type` of struct `S`: `type` is a keyword, which a "
        "format string cannot name; rename the field, or write the Display implementation by "
        "hand",
        "`{fn}` cannot name the field `r#fn` of struct `S`: `fn` is a keyword, which a format "
        "string cannot name; rename the field, or write the Display implementation by hand"}},
      // In an enum each arm has its own fields; the enum's own text is
      // checked in every arm.
      {"enum E { /// {user}\nA { user: u8 }, /// {user}\nB { id: u8 }, /// {user}\nC { user: u8 } }",
       {"`{user}` names no field of variant `E::B`, whose fields are `{id}`; `user` is a field "
        "of `E::A` and `E::C`"}},
      {"#[prefix_enum_doc_attributes]\n/// on {0}\nenum E { /// a\nA(u8), /// b\nB, /// c\nC }",
       {"`{0}` names no field of variant `E::B`, which has no fields",
        "`{0}` names no field of variant `E::C`, which has no fields"}},
      // Texts left to the compiler are not checked.
      {"/// {nmae} {}\nstruct S { name: u8 }", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const support::Derived derived = support::derive_text(c.source);
    // An empty list asks only for the kind; the generated tokens are not compared here.
    if (c.errors.empty()) {
      EXPECT_EQ(derived.kind, Kind::Expanded);
      continue;
    }
    EXPECT_EQ(derived.kind, Kind::CompileError);
    // Comparing the whole vectors fixes the number and order of the messages too, so an extra or
    // repeated one fails the row.
    EXPECT_EQ(derived.messages, c.errors);
  }
}

}  // namespace
}  // namespace tellwise
