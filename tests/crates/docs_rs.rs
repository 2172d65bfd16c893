//! Documented as docs.rs builds it: with `--cfg docsrs`, the derived types
//! carry `#[doc(cfg(...))]`, a doc attribute without text.
#![cfg_attr(docsrs, feature(doc_cfg))]

/// connection lost after {0} retries
#[derive(tellwise::Display)]
#[cfg_attr(docsrs, doc(cfg(feature = "x")))]
pub struct Lost(pub u32);

/// Events of a connection.
#[derive(tellwise::Display)]
#[cfg_attr(docsrs, doc(cfg(feature = "x")))]
pub enum Event {
    /// started
    #[cfg_attr(docsrs, doc(cfg(feature = "x")))]
    Started,
    /// aliased {0}
    #[doc(alias = "renamed")]
    Aliased(u8),
}
