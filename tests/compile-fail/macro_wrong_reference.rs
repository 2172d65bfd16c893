// A type made by a macro with its caller's text: a reference to no field is
// still reported at the text.
macro_rules! error_type {
    ($(#[$meta:meta])* $name:ident) => {
        $(#[$meta])*
        #[derive(tellwise::Display)]
        pub struct $name {
            pub code: u32,
        }
    };
}

error_type! {
    /// code {code}, reason {reason}
    Failed
}

fn main() {}
