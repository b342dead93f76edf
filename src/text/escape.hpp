// Quoting of texts inside diagnostic messages and of names in query text.
#pragma once

#include <string>
#include <string_view>

namespace tarnquill::text {

/// Appends `text` between double quotes, escaped for a message: `"` and
/// `\` get a backslash, tab, CR, LF and NUL become \t \r \n \0, and every
/// other control or non-printable character and every grapheme-extending
/// (combining) mark becomes \u{hex}. Everything else stands as it is. A
/// byte that is not part of valid UTF-8 is shown as \x{hex}.
void append_quoted(std::string& out, std::string_view text);

[[nodiscard]] std::string quoted(std::string_view text);

/// Whether a scalar value is shown as itself inside a quoted message text.
[[nodiscard]] bool shows_as_itself(char32_t code_point);

/// Appends the \u{hex} form of a code point (lower-case, no leading zeros).
void append_unicode_escape(std::string& out, char32_t code_point);

/// Appends one input byte for an "unexpected character" message, read as
/// the character of that code (0 to 255): NUL, tab, LF and CR as \0 \t \n
/// \r; the double quote, the apostrophe and the backslash after a
/// backslash; other printable characters as themselves (UTF-8); the rest
/// as \u{hex}.
void append_byte_for_message(std::string& out, unsigned char byte);

/// Whether a name can stand in query text as it is: empty, or an ASCII
/// letter or "_" followed by ASCII letters, digits or "_", and none of the
/// words that an expression reads as a literal or operator (true, false,
/// null, inf, infinity, nan, not, all, distinct, in any letter case).
[[nodiscard]] bool is_plain_query_name(std::string_view name);

/// Appends a name (alias, label, relationship type, property, output name)
/// for query text: a plain name unchanged, any other between backticks
/// with every backtick inside it doubled, so that no name can end early
/// or run into the surrounding syntax.
void append_query_name(std::string& out, std::string_view name);

}  // namespace tarnquill::text
