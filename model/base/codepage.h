#pragma once
// The one place where text changes encoding. The core holds text as Windows-1251 bytes (the
// encoding of every stored file); the desktop program and the command line speak UTF-8 and
// convert at their edges through these functions.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// Windows-1251 bytes to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string toUtf8(std::string_view cp1251);

// Whether `bytes` is well-formed UTF-8: every sequence complete and in its shortest form, no
// surrogate, nothing beyond U+10FFFF. Every reader of UTF-8 in the program decides by it, and
// toCp1251 refuses what it refuses.
bool isValidUtf8(std::string_view bytes);

// UTF-8 to Windows-1251; nullopt when a character has no Windows-1251 byte or the input is
// not valid UTF-8 (as isValidUtf8 says).
std::optional<std::string> toCp1251(std::string_view utf8);

// Whether every character of a UTF-8 text can be stored in Windows-1251.
bool fitsCp1251(std::string_view utf8);

// A text that Windows-1251 may not hold (a file path chosen in a dialog, UTF-8) as one line of
// Windows-1251 bytes, and back; History.res keeps its paths this way. A text that fits, holds
// no control character and does not begin with "?" is its own line, unchanged. Any other text
// becomes "?" followed by the text in which "%", every control character and every character
// Windows-1251 cannot hold is written as "%", its code point in capital hexadecimal digits and
// ";": "/home/文.lyr" is "?/home/%6587;.lyr", "?x" is "??x", "5%" in such a line "5%25;".
// Programs that do not know the escape take such a line for a path that does not exist.
std::string toCp1251Line(std::string_view utf8);

// The text of a line written by toCp1251Line, as UTF-8. A line that does not begin with "?" is
// Windows-1251 text; in one that does, a "%" that does not start a well-formed escape stands for
// itself.
std::string fromCp1251Line(std::string_view line);

// UTF-16 bytes (no byte order mark) to UTF-8; nullopt for an odd length or a broken surrogate
// pair.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool littleEndian);

// A message (Windows-1251) may have to name a file whose path Windows-1251 cannot hold.
// toCp1251Message puts such a text into a message: every character without a Windows-1251 byte
// (and every byte that is not UTF-8, as U+FFFD) becomes the unassigned byte 0x98, its code
// point in capital hexadecimal digits and ";". messageToUtf8 reads a message back with those
// characters; the windows and the command line show messages through it.
std::string toCp1251Message(std::string_view utf8);
std::string messageToUtf8(std::string_view message);

// A Windows-1251 text from a UTF-8 literal of the program's own; the literal must convert.
std::string cp(std::string_view utf8Literal);

} // namespace kestrova
