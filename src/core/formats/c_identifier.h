// C identifiers for the symbols the element files declare. An element's name comes from its
// file's name ("astronaut-240x160"), which need not be a C identifier; the symbols take one
// derived from it ("astronaut_240x160_tiles"), while the element keeps its own name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether name, after any leading __attribute__((...)) groups (a name read back from a file
// written with the alignment attribute carries it), is [A-Za-z_][A-Za-z0-9_]*.
bool IsCIdentifier(std::string_view name);

// The identifier a name gives: each character outside [A-Za-z0-9_] becomes one "_" (a whole
// UTF-8 character, or a byte that starts none), and a leading digit gets a "_" before it.
// Leading attribute groups are kept as they are; an identifier comes back unchanged, and an
// empty name stays empty (the templates add the kind's suffix to it).
std::string CIdentifierFrom(std::string_view name);

// The refusal of a C name that the person gave and that is not an identifier, naming one that
// would do.
std::string NotACIdentifierText(const std::string& name);

// What to tell the person, once for each name of `names` that is not an identifier, about what
// its C name became ("C name of astronaut-240x160: astronaut_240x160"). Names are file-name
// bytes, given as engine text. Made before the files are written, so that saying them afterwards
// asks for little memory.
std::vector<std::string> CNameNotices(const std::vector<std::string>& names);
// Says each notice (a line on standard output in batch, the status banner in the desktop). A
// notice that memory no longer allows is dropped: the files and elements are already there.
void SayCNameNotices(const std::vector<std::string>& notices);
