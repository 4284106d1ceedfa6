// Whether a map is drawn with the attribute bits of its entries (the palette bank and the
// mirror bits), as the console draws it: the element previews and each newly opened editor plane
// start from this rule.
#pragma once

// system.emulGBA once a person, a script or the project file set it (on or off for every map
// type). Until then, on for the map types whose entries carry a palette-bank or mirror field on
// the current platform (the GBA's 16-bit text map, unless its GBA options switch both fields
// off), off for the others, whose entries are tile numbers as a whole.
bool DrawsAttributeBits(int mapType);
