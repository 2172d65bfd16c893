#[derive(Display)]
#[tellwise]
struct P1;
#[derive(Display)]
#[tellwise = "x"]
struct P2;
#[derive(Display)]
#[tellwise()]
struct P3;
#[derive(Display)]
#[tellwise(ident)]
struct P4;
#[derive(Display)]
#[tellwise(1)]
struct P5;
#[derive(Display)]
#[tellwise(b"x")]
struct P6;
#[derive(Display)]
#[tellwise('c')]
struct P7;
#[derive(Display)]
#[tellwise(("x"))]
struct P8;
#[derive(Display)]
#[tellwise("a", "b")]
struct P9;
#[derive(Display)]
#[tellwise("a" "b")]
struct P10;
#[derive(Display)]
#[tellwise(c"x")]
struct P11;
