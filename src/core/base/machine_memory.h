// How much memory the machine can give this process: the smaller of the physical memory and the
// limit of the process's control group. Decoders and bitmaps refuse sizes beyond it before
// allocating, so a hostile file cannot ask for more than exists.
#pragma once

#include <cstdint>

// Bytes; read once per run.
uint64_t MachineMemoryBytes();
