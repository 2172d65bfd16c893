mod outer {
    mod inner {
        fn f() {
            /// inside a function {0}
            #[derive(Display)]
            struct Local(u8);
        }
        impl X {
            const C: () = {
                /// inside a constant
                #[derive(tellwise::Display)]
                enum E {
                    /// v
                    V,
                }
            };
        }
    }
}
#[derive(Debug)]
/// not derived
struct NotDerived;
#[derive(Other::Display)]
struct OtherDisplay;
