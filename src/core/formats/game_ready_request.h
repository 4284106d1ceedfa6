// What a conversion asks of the game-ready output: a header beside the converted set (+header),
// raw console bytes instead of C files (+bin), and the BIOS compression of each kind of array
// (comp=, comptil=, compmap=, compbmp=, comppal=). Everything is off by default.
#pragma once

#include <array>

#include "base/element_storage.h"
#include "formats/output_format.h"

struct GameReadyRequest {
    bool header = false;
    bool binary = false;
    std::array<ConsoleCompression, KIND_COUNT> compression{};  // per kind (KIND_*)

    // How an element of that kind written under this request stores its data.
    ElementStorage StorageOf(int kind) const {
        ElementStorage storage;
        storage.binary = binary;
        if (kind >= 0 && kind < KIND_COUNT) {
            storage.compression = compression[size_t(kind)];
        }
        return storage;
    }
};
