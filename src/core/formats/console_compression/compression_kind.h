// The BIOS type byte of each console compression (the kinds and their names live with the
// element record, base/element_storage.h, which says how an element's data is stored).
#pragma once

#include <cstdint>
#include <optional>

#include "base/element_storage.h"

// The type byte of the stream's header word (0 for None).
uint8_t BiosTypeOf(ConsoleCompression kind);
// The kind a header's type byte names; nothing for a byte no BIOS call takes.
std::optional<ConsoleCompression> CompressionFromBiosType(uint8_t type);
