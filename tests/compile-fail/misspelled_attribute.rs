// A misspelled `#[tellwise]` is the compiler's error alone: the type, whose
// text the derive cannot see, gets a Display that writes nothing, so its
// use adds no error.
#[derive(tellwise::Display)]
#[tellwsie("hello {name}")]
pub struct Greeting {
    name: String,
}

fn main() {
    let _ = Greeting { name: String::new() }.to_string();
}
