/*
 * Describes the GBA to the rest of the program and keeps its three options in the global GBA.
 * MakeGbaPlatform fills in the colour modes, map entry layouts and hooks. From the init event on,
 * GBA.record points at the live record, and ApplyMasks turns the palette and mirror options into
 * its text map layout. The align option takes another path: GbaPrepareWrite puts it into user text
 * 2. The options page is built as plain data, and CloseGbaOptionsPage writes its boxes back and
 * reapplies the masks.
 */
#include "formats/gba_platform.h"

#include <string>

#include "base/settings.h"
#include "formats/output_format.h"

GbaState GBA;
void (*GbaOptionsPresenter)(const GbaOptionsPage& page) = nullptr;

namespace {
constexpr ChannelFormat CHANNELS_15{2, 5, 5, 5, 0, 0};
constexpr ChannelFormat CHANNELS_32{4, 8, 8, 8, 8, 0};

ColourMode Mode(const char* longName, const char* shortName, int32_t bits, int32_t paletteKind,
                int32_t maskColour, int32_t bankAligned, int32_t maxColours, int32_t coloursPerBank,
                int32_t paletteEntries, int32_t firstTransparent, ChannelFormat channels) {
    return ColourMode{longName,       shortName,        bits,       paletteKind,
                      maskColour,     bankAligned,      maxColours, coloursPerBank,
                      paletteEntries, firstTransparent, nullptr,    channels};
}

// A layout whose only field is the whole value.
constexpr MapEntryLayout WHOLE_VALUE{0xFFFFFFFF, 0, 32, 0, 32, 0, 32};
// Text map entries: tile 0-9, horizontal mirror 10, vertical mirror 11, palette bank 12-15.
constexpr MapEntryLayout TEXT_ENTRY{0x3FF, 0xF000, 12, 0x400, 10, 0x800, 11};
}  // namespace

Platform MakeGbaPlatform() {
    Platform gba;
    gba.name = GBA_PLATFORM_NAME;
    gba.sizeListFlag = 1;
    // The order must follow the GBA_MODE_ indices, because defaultMode picks its mode by position.
    gba.modes = {
        Mode("4 bits (16 col.)", "4", 4, PALETTE_BANKED, 1, 1, 255, 16, 16, 1, CHANNELS_15),
        Mode("8 bits (256 col.)", "8", 8, PALETTE_SINGLE, 1, 0, 256, 0, 256, 1, CHANNELS_15),
        Mode("15 bits (32k col.)", "15", 15, PALETTE_DIRECT, 1, 0, 0, 0, 0, 0, CHANNELS_15),
        Mode("32 bits (RGBA)", "32", 32, PALETTE_DIRECT, 0, 0, 0, 0, 0, 0, CHANNELS_32),
    };
    gba.modeCount = static_cast<int32_t>(gba.modes.size());
    gba.defaultMode = GBA_MODE_8BIT;
    gba.paletteSize = 256;
    // Indexed by map type. ApplyMasks rewrites the entry at MAP_TYPE_16 in place, so the order
    // matters here too.
    gba.mapLayouts = {WHOLE_VALUE, TEXT_ENTRY, WHOLE_VALUE};
    gba.onEvent = GbaOnEvent;
    gba.onOptions = GbaOnOptions;
    gba.onSaveProject = GbaOnSaveProject;
    gba.prepareWrite = GbaPrepareWrite;
    return gba;
}

Platform* GbaPlatform() {
    return GBA.record;
}

void ApplyMasks() {
    // There is no layout to change until the init event has stored the record, and that event
    // calls this function itself.
    if (GBA.record == nullptr) {
        return;
    }
    MapEntryLayout& text = GBA.record->mapLayouts[MAP_TYPE_16];
    if (GBA.paletteMask) {
        text.paletteMask = 0xF000;
        text.paletteShift = 12;
    } else {
        text.paletteMask = 0;
        text.paletteShift = 0;
    }
    if (GBA.mirrorMask) {
        text.hMirrorMask = 0x400;
        text.hMirrorShift = 10;
        text.vMirrorMask = 0x800;
        text.vMirrorShift = 11;
        // With mirrors on and the palette off the value mask is left as it was.
        if (GBA.paletteMask) {
            text.valueMask = 0x3FF;
        }
    } else {
        text.hMirrorMask = 0;
        text.hMirrorShift = 0;
        text.vMirrorMask = 0;
        text.vMirrorShift = 0;
        // Without mirrors, bits 10 and 11 belong to the tile value. With the palette on, entry
        // 0x5C03 is bank 5 and value 0xC03; with it off, the whole 16 bits are the value.
        text.valueMask = GBA.paletteMask ? 0x0FFF : 0xFFFF;
    }
}

void GbaOnEvent(int code, Platform* platform) {
    switch (code) {
        case PLATFORM_EVENT_INIT:
            RegisterGbaScriptObject();
            // The record has to be stored before ApplyMasks runs, which returns without effect
            // while it is null.
            GBA.record = platform;
            GBA.paletteMask = 1;
            GBA.mirrorMask = 1;
            GBA.align = 0;
            ApplyMasks();
            break;
        case PLATFORM_EVENT_LEFT:
            // User text 2 may still hold the alignment attribute from a GBA write, so it is
            // emptied when the platform is left.
            SetCurrentUserText(2, "");
            break;
        default:
            break;
    }
}

GbaOptionsPage MakeGbaOptionsPage(int kind) {
    GbaOptionsPage page;
    bool platformPage = (kind & OPTIONS_KIND_MASK) == OPTIONS_PLATFORM_PAGE;
    // One box needs 27; the two extra rows of 18 on the platform page make 63.
    page.height = platformPage ? 63 : 27;
    page.boxes.push_back({"__attribute__((aligned(4)))", 10, 5, 160, 18, GBA.align != 0});
    if (platformPage) {
        page.boxes.push_back({"Mirror bits [10-11]", 10, 23, 150, 18, GBA.mirrorMask != 0});
        page.boxes.push_back({"Palette bits [12-15]", 10, 41, 150, 18, GBA.paletteMask != 0});
    }
    return page;
}

void CloseGbaOptionsPage(const GbaOptionsPage& page, const std::vector<bool>& checked) {
    // A box without an entry in `checked` keeps the state it was opened with.
    auto state = [&](size_t i) { return i < checked.size() ? checked[i] : page.boxes[i].checked; };
    // Only the platform page has three boxes. Closing the element page must leave the mirror and
    // palette options alone, so the box count decides.
    if (page.boxes.size() >= 3) {
        GBA.mirrorMask = state(1) ? 1 : 0;
        GBA.paletteMask = state(2) ? 1 : 0;
    }
    GBA.align = state(0) ? 4 : 0;
    ApplyMasks();
}

int GbaOnOptions(int code, int32_t* /*modeIndex*/) {
    int kind = code & OPTIONS_KIND_MASK;
    bool hasPage = kind == OPTIONS_PLATFORM_PAGE || kind == OPTIONS_ELEMENT_PAGE;
    // A query only asks whether there is a page for this kind and must not open it.
    if (code & OPTIONS_QUERY) {
        return hasPage ? 1 : 0;
    }
    if (hasPage && GbaOptionsPresenter) {
        GbaOptionsPresenter(MakeGbaOptionsPage(kind));
    }
    return 1;
}

void GbaOnSaveProject(int /*code*/, std::string& out) {
    out += std::string("  GBA.paletteMask = ") + BoolText(GBA.paletteMask) + "\n";
    out += std::string("  GBA.mirrorMask = ") + BoolText(GBA.mirrorMask) + "\n";
    out += "  GBA.align = " + std::to_string(GBA.align) + "\n";
}

void GbaPrepareWrite() {
    // The text is also set when align is 0, so an attribute from an earlier write does not stay
    // behind.
    SetCurrentUserText(2, GBA.align ? GBA_ALIGN_ATTRIBUTE : "");
}
