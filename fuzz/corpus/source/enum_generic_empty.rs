/// never
#[derive(Display)]
enum Phantom<'a, T, const N: usize> where T: 'a {}
