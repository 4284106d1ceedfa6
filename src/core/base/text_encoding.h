// The engine keeps every text as Windows-1252 bytes (scripts, templates, C files, the project
// file). These convert at the edges: the console and the desktop show UTF-8.
#pragma once

#include <string>

std::string Cp1252ToUtf8(const std::string& text);
// Engine text shown to a person, as UTF-8. The engine's own texts are Windows-1252, but a message
// may carry bytes that came from this system as UTF-8: file names, a command line, a script typed
// in a terminal. Each well-formed UTF-8 sequence of two to four bytes is kept as it is; every other
// byte is read as Windows-1252. (A Windows-1252 accent followed by a byte that would continue a
// UTF-8 sequence, such as "\xC3\xA9", would be taken as UTF-8: no text of the program holds one.)
std::string EngineTextToUtf8(const std::string& text);
// Characters with no Windows-1252 form become "?". Invalid UTF-8 bytes are kept as they are, so
// a text that was already Windows-1252 passes through unchanged.
std::string Utf8ToCp1252(const std::string& text);
