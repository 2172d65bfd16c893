/// {a}
#[derive(Display)]
pub(crate) struct V1 { pub a: u8 }
/// {a}
#[derive(Display)]
pub(self) struct V2 { pub(super) a: u8 }
/// {a}
#[derive(Display)]
pub(in crate::a::b) struct V3 { pub(in self::x) a: u8 }
/// {0}
#[derive(Display)]
crate struct V4(crate u8);
