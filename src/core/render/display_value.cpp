/*
 * Maps a raw cell value to its displayed one, through the first range that holds it or else the
 * mask.
 */
#include "render/display_value.h"

int32_t MapDisplayValue(int32_t value, std::span<const MapCondition> conditions,
                        uint32_t displayMask) {
    for (const MapCondition& condition : conditions) {
        if (condition.low <= value && value <= condition.high) {
            if (condition.doNotIncrement) {
                return condition.delta;
            }
            // Done unsigned because signed overflow is undefined; low 16 and delta 100 turn value
            // 18 into 102.
            uint32_t offset = static_cast<uint32_t>(value) - static_cast<uint32_t>(condition.low);
            return static_cast<int32_t>(static_cast<uint32_t>(condition.delta) + offset);
        }
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value) & displayMask);
}
