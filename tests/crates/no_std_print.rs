// Prints what the `#![no_std]` library renders, on the host.
fn main() {
    let mut buffer = no_std_user::Buffer::new();
    no_std_user::render(&mut buffer).expect("the texts fit the buffer");
    print!("{}", buffer.as_str());
}
