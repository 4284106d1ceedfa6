// The value a map cell shows: the plane's conditions replace ranges of values, and the others
// are masked with the plane's display mask.
#pragma once

#include <cstdint>
#include <span>

// One display condition of a plane: values low..high (signed, both included) show as delta +
// (value - low), or as delta alone when doNotIncrement is set.
struct MapCondition {
    int32_t low = 0;
    int32_t high = 0;
    int32_t delta = 0;
    bool doNotIncrement = false;
};

// The first condition whose range holds the value decides (its result is not masked); when
// none does, the value AND displayMask. Arithmetic wraps at 32 bits.
int32_t MapDisplayValue(int32_t value, std::span<const MapCondition> conditions,
                        uint32_t displayMask);
