/// {x} {x} {{x}} {{{x}} }} } {x.y} {0} {01} {café} {self} {_} {x:>8} {x:?} {x:#?}
#[derive(Display)]
struct Shorthand {
    x: u8,
}

/// give up {x} and {}
#[derive(Display)]
struct GiveUp1 { x: u8 }

/// {:?}
#[derive(Display)]
struct GiveUp2 { x: u8 }

/// { x}
#[derive(Display)]
struct GiveUp3 { x: u8 }

/// ends with {
#[derive(Display)]
struct GiveUp4 { x: u8 }

/// ends with {x
#[derive(Display)]
struct GiveUp5 { x: u8 }
