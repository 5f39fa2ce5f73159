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

// UTF-8 to Windows-1251; nullopt when a character has no Windows-1251 byte or the input is
// not valid UTF-8.
std::optional<std::string> toCp1251(std::string_view utf8);

// Whether every character of a UTF-8 text can be stored in Windows-1251.
bool fitsCp1251(std::string_view utf8);

// A Windows-1251 text from a UTF-8 literal of the program's own; the literal must convert.
std::string cp(std::string_view utf8Literal);

} // namespace kestrova
