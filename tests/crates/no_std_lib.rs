// A `#![no_std]` library that derives `Display` and formats the derived
// types into a buffer on the stack: it needs `core` and nothing else.
#![no_std]

use core::fmt::{self, Write};

/// disk {0} is {1}% full
#[derive(tellwise::Display)]
pub struct DiskFull(pub &'static str, pub u8);

#[derive(tellwise::Display)]
pub enum Fault {
    /// sensor {id:#x} reads {value:.1}
    Sensor { id: u16, value: f32 },
    /// {0:?} timed out
    Timeout(&'static str),
    /// halted
    Halted,
}

/// {inner} (line {line})
#[derive(tellwise::Display)]
pub struct Located<T> {
    pub inner: T,
    pub line: u32,
}

pub struct Buffer {
    bytes: [u8; 256],
    len: usize,
}

impl Buffer {
    pub fn new() -> Buffer {
        Buffer { bytes: [0; 256], len: 0 }
    }

    pub fn as_str(&self) -> &str {
        core::str::from_utf8(&self.bytes[..self.len]).unwrap_or("<not UTF-8>")
    }
}

impl Default for Buffer {
    fn default() -> Buffer {
        Buffer::new()
    }
}

impl Write for Buffer {
    fn write_str(&mut self, text: &str) -> fmt::Result {
        let end = self.len + text.len();
        if end > self.bytes.len() {
            return Err(fmt::Error);
        }
        self.bytes[self.len..end].copy_from_slice(text.as_bytes());
        self.len = end;
        Ok(())
    }
}

/// Writes one line per derived value.
pub fn render(buffer: &mut Buffer) -> fmt::Result {
    writeln!(buffer, "{}", DiskFull("sda", 97))?;
    writeln!(buffer, "{}", Fault::Sensor { id: 42, value: 3.25 })?;
    writeln!(buffer, "{}", Fault::Timeout("probe"))?;
    writeln!(buffer, "{}", Fault::Halted)?;
    writeln!(buffer, "{}", Located { inner: Fault::Halted, line: 7 })
}
