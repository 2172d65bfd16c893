//! A user crate of edition 2015, built by tests/edition_2015.rs: fields may
//! be named with words that later editions made keywords, whether or not
//! the text names them, and types made by macros still name their fields.

/// {async} then {dyn}
#[derive(tellwise::Display)]
struct Named {
    async: u8,
    dyn: &'static str,
    try: bool,
    await: char,
}

/// only {other}
#[derive(tellwise::Display)]
struct Unnamed {
    async: u8,
    other: u8,
}

#[derive(tellwise::Display)]
enum Event {
    /// awaited {await}
    Await { await: u32 },
    /// tried {0}
    Try(u8),
}

macro_rules! made {
    ($name:ident, $field:ident) => {
        /// made with {try}
        #[derive(tellwise::Display)]
        struct $name {
            $field: u8,
        }
    };
}
made!(Made, try);

fn main() {
    let named = Named { async: 1, dyn: "two", try: true, await: 'x' };
    let _ = (named.try, named.await);
    println!("{}", named);
    let unnamed = Unnamed { async: 3, other: 4 };
    let _ = unnamed.async;
    println!("{}", unnamed);
    println!("{}", Event::Await { await: 5 });
    println!("{}", Event::Try(6));
    println!("{}", Made { try: 7 });
}
