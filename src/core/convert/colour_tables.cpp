#include "convert/colour_tables.h"

#include <cmath>

#include "base/settings.h"

ColourTableState ColourTables;

namespace {
struct ChannelEffect {
    double inverseGamma;
    double add;
    double alpha;  // > 0 towards white, < 0 towards black
};

// A gamma of 0 or less stores an inverse that is infinite or not positive; such a gamma is
// ignored rather than turning the whole channel black or white.
double UsableInverseGamma(double inverseGamma) {
    return (std::isfinite(inverseGamma) && inverseGamma > 0.0) ? inverseGamma : 1.0;
}

// x to the power inverseGamma. The usual gamma of 1 gives x itself, as pow does exactly, without
// the cost of pow: the tables are built again by each lighting or shades statement, the ones of
// the project file's sections included, so every run builds them several times.
double Gamma(double x, double inverseGamma) {
    return inverseGamma == 1.0 ? x : std::pow(x, inverseGamma);
}

double Lighting(double v, const ChannelEffect& effect) {
    double towardsWhite = effect.alpha >= 0.0 ? effect.alpha : 0.0;
    double strength = std::fabs(effect.alpha);
    return (Gamma(v / 255.0, effect.inverseGamma) * 255.0 + effect.add) * (255.0 - strength) /
               255.0 +
           towardsWhite;
}

// Both bounds are tested before the cast, because converting an out-of-range double to uint8_t is
// undefined.
uint8_t ClampToChannel(double value, int max) {
    if (!(value > 0.0)) {  // also NaN
        return 0;
    }
    if (value >= max) {
        return uint8_t(max);
    }
    return uint8_t(value);
}

// The number of shades; a stored count outside 2..256 means 256.
int ShadeCount(int32_t stored) {
    int64_t shades = int64_t(stored) + 1;
    return (shades < 2 || shades > 256) ? 256 : int(shades);
}

void BuildChannel(uint8_t* table, int bits, const ChannelEffect& effect, int shades,
                  bool shadesFirst) {
    if (bits < 1) {
        bits = 1;
    } else if (bits > 8) {
        bits = 8;
    }
    // For 5 bits max is 31 and k is 8, the distance between two levels on the 8-bit scale.
    int max = (1 << bits) - 1;
    int k = 255 / max;
    double step = 256.0 / shades;
    for (int i = 0; i < 256; ++i) {
        double out;
        // With 5 bits, 4 shades and no lighting, i = 200 gives q = 3, t = 192 and level 24; the
        // other branch gives u = 3 and also 24. With lighting they can differ, since this branch
        // lights the reduced level t and the other reduces the lit one.
        if (shadesFirst) {
            double q = std::trunc(i / step);
            double t = std::trunc(q * k * (max + 1) / shades);
            out = std::trunc((Lighting(t, effect) + 0.5) / k);
        } else {
            double u = std::trunc((Lighting(i, effect) + 0.5) / step);
            out = std::trunc(u * (max + 1) / shades);
        }
        table[i] = ClampToChannel(out, max);
    }
}
}  // namespace

ColourEffects ColourEffectsOfSettings() {
    const ConvertSettings& convert = Settings.convert;
    ColourEffects effects;
    for (int c = 0; c < 3; ++c) {
        effects.gamma[c] = convert.gamma[c];
        effects.add[c] = convert.add[c];
        effects.alpha[c] = convert.alpha[c];
    }
    effects.shades = convert.shades;
    effects.shadesBefore = convert.shadesBefore != 0;
    return effects;
}

void BuildColourTablesFor(const ChannelFormat& channels, const ColourEffects& effects) {
    int shades = ShadeCount(effects.shades);
    bool shadesFirst = effects.shadesBefore;
    uint8_t* tables[3] = {ColourTables.red, ColourTables.green, ColourTables.blue};
    int channelBits[3] = {channels.redBits, channels.greenBits, channels.blueBits};
    for (int c = 0; c < 3; ++c) {
        ChannelEffect effect{UsableInverseGamma(effects.gamma[c]), effects.add[c],
                             effects.alpha[c]};
        BuildChannel(tables[c], channelBits[c], effect, shades, shadesFirst);
        int b = channelBits[c] < 1 ? 1 : (channelBits[c] > 8 ? 8 : channelBits[c]);
        ColourTables.factor[c] = 255 / ((1 << b) - 1);
    }
}

void BuildColourTables() {
    const Platform& platform = CurrentPlatform();
    int mode = Platforms.currentMode;
    if (mode < 0 || mode >= platform.modeCount || mode >= int(platform.modes.size())) {
        return;
    }
    BuildColourTablesFor(platform.modes[mode].channels, ColourEffectsOfSettings());
}

void ResetColourTables() {
    ColourTables = ColourTableState{};
    // A plain 5-bit ramp, 255 giving 31, which remains when BuildColourTables finds no valid mode.
    for (int i = 0; i < 256; ++i) {
        ColourTables.red[i] = ColourTables.green[i] = ColourTables.blue[i] = uint8_t(i >> 3);
    }
    BuildColourTables();
}
