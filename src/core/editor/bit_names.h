// The default names and listed flags of the 32 bits of a map value, as the bits window and the
// plane properties start them (the text map's mirror and palette bits).
#pragma once

#include <string>

std::string DefaultBitName(int bit);
bool DefaultBitListed(int bit);
// Gives every plane the default names and flags and marks the tables as set up.
void SetUpBitTables();
