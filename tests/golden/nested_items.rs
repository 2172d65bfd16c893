// Derive sites are found at any depth and expanded in source order; items
// without the derive are left alone.
mod outer {
    #[derive(Debug)]
    pub struct NotDerived;

    pub fn make() {
        #[derive(::tellwise::Display)]
        /// inner {0}
        struct Inner(u8);
    }
}

#[derive(tellwise::Display)]
enum Last {
    /// the only one
    Only,
}
