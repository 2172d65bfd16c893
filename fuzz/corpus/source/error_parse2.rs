#[derive(Display)]
struct ;
#[derive(Display)]
enum E { A B }
#[derive(Display)]
struct S { a u8 }
#[derive(Display)]
struct T(u8) where;
#[derive(Display)]
struct U where T: { }
#[derive(Display)]
enum F { A = }
#[derive(Display)]
struct G<'a: , T: = u8, const N: = 3>;
#[derive(Display)]
trait NotAType {}
