//! A small configuration loader whose errors take their messages from their
//! doc comments. Run it with `cargo run --example errors`: it loads a few
//! configurations, good and bad, and prints what happened to each.

use std::error::Error;
use std::io;
use std::path::{Path, PathBuf};

/// Everything that can go wrong while reading a configuration file.
#[derive(Debug, tellwise::Display)]
pub enum ConfigError {
    /// could not read {path}
    Read { path: PathBuf, source: io::Error },
    /// {path}:{line}: expected `key = value`, found {found:?}
    Syntax { path: PathBuf, line: usize, found: String },
    /// {path}:{line}: unknown key `{key}`
    UnknownKey { path: PathBuf, line: usize, key: String },
    /// {path}:{line}: `port` must be a number from 1 to 65535, not {value:?}
    BadPort { path: PathBuf, line: usize, value: String },
    /// A required key is absent. (The attribute's text wins over this
    /// comment, which is left to document the variant.)
    #[tellwise("{path}: the key `{key}` is missing")]
    Missing { path: PathBuf, key: &'static str },
}

impl Error for ConfigError {
    fn source(&self) -> Option<&(dyn Error + 'static)> {
        match self {
            ConfigError::Read { source, .. } => Some(source),
            _ => None,
        }
    }
}

/// the server cannot start
#[derive(Debug, tellwise::Display)]
#[prefix_enum_doc_attributes]
pub enum StartError {
    /// {0}
    Config(ConfigError),
    /// port {0} is taken by {1}
    PortTaken(u16, String),
}

impl Error for StartError {}

#[derive(Debug)]
pub struct Config {
    pub name: String,
    pub port: u16,
}

/// Reads `key = value` lines; `#` starts a comment.
pub fn parse(path: &Path, text: &str) -> Result<Config, ConfigError> {
    let (mut name, mut port) = (None, None);
    for (index, raw) in text.lines().enumerate() {
        let line = index + 1;
        let content = raw.split('#').next().unwrap_or("").trim();
        if content.is_empty() {
            continue;
        }
        let (key, value) = match content.split_once('=') {
            Some((key, value)) => (key.trim(), value.trim()),
            None => {
                let found = content.to_string();
                return Err(ConfigError::Syntax { path: path.into(), line, found });
            }
        };
        match key {
            "name" => name = Some(value.to_string()),
            "port" => match value.parse::<u16>() {
                Ok(number) if number > 0 => port = Some(number),
                _ => {
                    let value = value.to_string();
                    return Err(ConfigError::BadPort { path: path.into(), line, value });
                }
            },
            _ => {
                let key = key.to_string();
                return Err(ConfigError::UnknownKey { path: path.into(), line, key });
            }
        }
    }
    let missing = |key| ConfigError::Missing { path: path.into(), key };
    let name = name.ok_or_else(|| missing("name"))?;
    let port = port.ok_or_else(|| missing("port"))?;
    Ok(Config { name, port })
}

pub fn load(path: &Path) -> Result<Config, ConfigError> {
    let text = std::fs::read_to_string(path)
        .map_err(|source| ConfigError::Read { path: path.into(), source })?;
    parse(path, &text)
}

pub fn start(config: &Config) -> Result<(), StartError> {
    match config.port {
        80 => Err(StartError::PortTaken(80, "nginx".to_string())),
        _ => Ok(()),
    }
}

fn main() {
    let samples = [
        ("good.conf", "name = shop\nport = 8080 # the default\n"),
        ("typo.conf", "name = shop\nprot = 8080\n"),
        ("broken.conf", "name = shop\n\nport: 8080\n"),
        ("range.conf", "name = shop\nport = 70000\n"),
        ("short.conf", "port = 8080\n"),
        ("web.conf", "name = web\nport = 80\n"),
    ];
    for (file, text) in samples {
        let path = Path::new("/etc/shop").join(file);
        let outcome = parse(&path, text)
            .map_err(StartError::Config)
            .and_then(|config| start(&config).map(|()| config));
        match outcome {
            Ok(config) => println!("ok: {} listens on port {}", config.name, config.port),
            Err(error) => println!("error: {}", error),
        }
    }

    // The cause of a failed read is the I/O error; the message names the file.
    let missing = Path::new("/nonexistent/shop.conf");
    if let Err(error) = load(missing) {
        println!("error: {}", error);
        if let Some(source) = error.source() {
            println!("  caused by: {}", source);
        }
    }
}
