/// could not read {path}: {source}
#[derive(Debug, tellwise::Display)]
pub struct ReadFailed {
    path: std::path::PathBuf,
    pub(crate) source: std::io::Error,
}
