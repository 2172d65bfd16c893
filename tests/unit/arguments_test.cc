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
  const Case cases[] = {
      {"/// {name} {name:?} {self:?}\nstruct S { name: u8 }", {}},
      // A raw identifier that is no keyword is named without `r#`; a named
      // field called `_0` is what `{0}` names.
      {"/// {name} {0}\nstruct S { r#name: u8, _0: u8 }", {}},
      {"/// {nmae}\nstruct S { name: u8 }",
       {"`{nmae}` names no field of struct `S`; did you mean `{name}`?"}},
      // The suggestion: the nearest field, by one inserted or dropped
      // letter, a changed one or a swap of neighbours; the first of two as
      // near.
      {"/// {nam} {nme} {nmae} {mame}\nstruct S { name: u8 }",
       {"`{nam}` names no field of struct `S`; did you mean `{name}`?",
        "`{nme}` names no field of struct `S`; did you mean `{name}`?",
        "`{nmae}` names no field of struct `S`; did you mean `{name}`?",
        "`{mame}` names no field of struct `S`; did you mean `{name}`?"}},
      {"/// {abc}\nstruct S { abd: u8, abe: u8 }",
       {"`{abc}` names no field of struct `S`; did you mean `{abd}`?"}},
      {"/// {012}\nstruct S(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8);",
       {"`{012}` names no field of struct `S`; write `{12}`, without the leading zeros"}},
      // A name that may name a value in scope is passed by reference: a const
      // parameter, or a name that starts with an uppercase letter.
      {"/// {Name} {N:} {LIMIT:>5} {n}\nstruct S<const n: usize> { name: u8 }", {}},
      {"/// {Self}\nstruct S { name: u8 }",
       {"`{Self}` names no field of struct `S`; its fields are `{name}`"}},
      // A field declared with a raw identifier is named with or without `r#`,
      // keywords too.
      {"/// {type} {r#fn} {r#name}\nstruct S { r#type: u8, r#fn: u8, name: u8 }", {}},
      {"/// {café}\nstruct S { café: u8 }", {}},
      {"/// {cafe}\nstruct S { café: u8 }",
       {"`{cafe}` names no field of struct `S`; its fields are `{café}`"}},
      // Counts are fields of type `usize`, or values.
      {"/// {x:>w$.p$} {0:>N$}\nstruct S { x: u8, w: usize, p: usize }",
       {"`{0}` names no field of struct `S`: its fields have names, so write `{x}`, `{w}` or "
        "`{p}`"}},
      {"/// {x:>w$} {x:.2$}\nstruct S { x: u8, w: u32 }",
       {"`{x:>w$}` takes its width from `w`, a `u32`; a count must be a `usize` field: declare "
        "it `w: usize`",
        "`{x:.2$}` takes its precision from position 2, but the fields of struct `S` have names; "
        "take it from a `usize` field by name, as in `{x:.precision$}`, or write the number, as "
        "in `{x:>8}`"}},
      {"/// {x:>width$}\nstruct S { x: u8 }",
       {"`{x:>width$}` takes its width from `width`, which names no field of struct `S`; its "
        "fields are `{x}`"}},
      {"/// {0:>1$} {0:>2$}\nstruct S(u8, usize);",
       {"`{0:>2$}` takes its width from position 2, which names no field of struct `S`, which "
        "has 2 fields, `{0}` and `{1}`"}},
      // No argument: the field goes inside the braces.
      {"/// {} {:?}\nstruct S { name: u8, id: u8 }",
       {"`{}` names no field of struct `S`: write the field inside the braces, as in `{name}`, "
        "or `{{}}` for literal braces; its fields are `{name}` and `{id}`",
        "`{:?}` names no field of struct `S`: write the field inside the braces, as in "
        "`{name:?}`, or `{{}}` for literal braces; its fields are `{name}` and `{id}`"}},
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
      // In an enum each arm has its own fields; the enum's own text is
      // checked in every arm.
      {"enum E { /// {user}\nA { user: u8 }, /// {user}\nB { id: u8 }, /// {user}\nC { user: u8 } }",
       {"`{user}` names no field of variant `E::B`, whose fields are `{id}`; `user` is a field "
        "of `E::A` and `E::C`"}},
      {"#[prefix_enum_doc_attributes]\n/// on {0}\nenum E { /// a\nA(u8), /// b\nB, /// c\nC }",
       {"`{0}` names no field of variant `E::B`, which has no fields",
        "`{0}` names no field of variant `E::C`, which has no fields"}},
      // A text with a mistake of its own still has its names checked, and so
      // do the other texts: the failed reads' mistakes come first.
      {"/// {nmae} {name:##}\nstruct S { name: u8 }",
       {"`{name:##}` has a format spec that cannot be read at `#`; a format spec is "
        "`[[fill]align][sign][#][0][width][.precision][trait]`, as in `{x:>8}`, `{x:+.2}` or "
        "`{x:#?}`",
        "`{nmae}` names no field of struct `S`; did you mean `{name}`?"}},
      {"enum E { /// {id}\nB { name: u8 }, /// {nmae} {\nA { name: u8 } }",
       // In the order of the source: the first variant's line, then the
       // second's, whose mistakes come as the text is read.
       {"`{id}` names no field of variant `E::B`; its fields are `{name}`",
        "`{` at the end of the text opens a placeholder that is not closed; write `{{` for a "
        "literal `{`",
        "`{nmae}` names no field of variant `E::A`; did you mean `{name}`?"}},
      {"/// {nmae} {}\nstruct S { name: u8 }",
       {"`{nmae}` names no field of struct `S`; did you mean `{name}`?",
        "`{}` names no field of struct `S`: write the field inside the braces, as in `{name}`, "
        "or `{{}}` for literal braces; its fields are `{name}`"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const support::Derived derived = support::derive_text(c.source);
    if (c.errors.empty()) {
      EXPECT_EQ(derived.kind, Kind::Expanded);
      continue;
    }
    EXPECT_EQ(derived.kind, Kind::CompileError);
    EXPECT_EQ(derived.messages, c.errors);
  }
}

}  // namespace
}  // namespace tellwise
