/// text
#[doc(hidden)]
#[derive(Display)]
struct Hidden;

#[doc]
#[derive(Display)]
struct Bare;

#[doc = 1]
#[derive(Display)]
struct Number;

#[doc = concat!("a", "b")]
#[derive(Display)]
struct Macro;

#[doc = b"bytes"]
#[derive(Display)]
struct Bytes;
