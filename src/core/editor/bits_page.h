// The Bits page of the plane properties: the 32 bits of a plane's values with their names and
// whether the bits window lists them, and the page's "Update" that stores one bit's fields.
#pragma once

#include <string>

// "%02i: %s (%s)": bit number, name, "enabled" when the bits window lists the bit, else
// "disabled". The tables get their defaults on first use.
std::string BitLine(int plane, int bit);
struct BitFields {
    std::string name;     // "Field name"
    bool listed = false;  // "Active"
};
BitFields BitFieldsOf(int plane, int bit);
// "Update": the name (cut to the 30 characters a bit name holds) and the flag go into the
// plane's tables; the bits window takes them when it is rebuilt.
void UpdateBitFields(int plane, int bit, const BitFields& fields);
