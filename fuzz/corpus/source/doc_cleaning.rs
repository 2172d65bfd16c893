#[doc = "  **Note**: x \t"]
#[doc = "\u{a0}no-break\u{a0}"]
#[doc = "crlf\r\nline\r\n"]
#[doc = r"raw \n stays"]
#[doc = "escapes \" \\ \x41 \u{1F600} \
         continued"]
#[derive(Display)]
struct Cleaned;
