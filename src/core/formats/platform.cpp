/*
 * Holds the platform table and the current selection, and passes events and queries to the hooks
 * of each record. ResetPlatforms has to build the table before StartPlatforms selects the first
 * record and its default mode. The selection is a pointer into the table's vector, so adding
 * records after that could leave it dangling.
 */
#include "formats/platform.h"

#include "base/host.h"
#include "formats/gba_platform.h"

PlatformState Platforms;

// This also drops the selection and the onPlatformChanged callback, which has to be set again
// afterwards.
void ResetPlatforms() {
    Platforms = PlatformState{};
    GBA = GbaState{};
    Platforms.platforms.push_back(MakeGbaPlatform());
}

void InitPlatforms() {
    for (Platform& platform : Platforms.platforms) {
        if (platform.onEvent) {
            platform.onEvent(PLATFORM_EVENT_INIT, &platform);
        }
    }
}

void SelectPlatform(Platform* platform) {
    if (platform == nullptr || platform == Platforms.current) {
        return;
    }
    if (Platforms.current && Platforms.current->onEvent) {
        // The old platform's hook runs while it is still current and is given the platform that
        // replaces it.
        Platforms.current->onEvent(PLATFORM_EVENT_LEFT, platform);
    }
    // The mode index is not touched here, so it may not exist in the new platform;
    // CurrentColourMode copes with that.
    Platforms.current = platform;
    if (platform->onEvent) {
        platform->onEvent(PLATFORM_EVENT_SELECTED, platform);
    }
    if (Platforms.onPlatformChanged) {
        Platforms.onPlatformChanged();
    }
}

void StartPlatforms() {
    InitPlatforms();
    if (Platforms.platforms.empty()) {
        return;
    }
    SelectPlatform(&Platforms.platforms.front());
    // Set after the selection, so the hooks called by SelectPlatform still see the previous mode
    // index.
    Platforms.currentMode = Platforms.current->defaultMode;
}

Platform* FindPlatform(const std::string& name) {
    for (Platform& platform : Platforms.platforms) {
        if (platform.name == name) {
            return &platform;
        }
    }
    return nullptr;
}

Platform& CurrentPlatform() {
    // Before start-up has selected one, the first record stands in, so callers never see none.
    return Platforms.current ? *Platforms.current : Platforms.platforms.front();
}

const ColourMode& CurrentColourMode() {
    const Platform& platform = CurrentPlatform();
    // An index outside the platform's modes is replaced for this call only; the stored one stays
    // as it is.
    int mode = Platforms.currentMode;
    if (mode < 0 || mode >= static_cast<int>(platform.modes.size())) {
        mode = platform.defaultMode;
    }
    return platform.modes[mode];
}

const MapEntryLayout& EntryLayoutOf(const ElementFormat& format) {
    const Platform& platform = CurrentPlatform();
    const bool known =
        format.mapType >= 0 && static_cast<size_t>(format.mapType) < platform.mapLayouts.size();
    // There are three layouts, so a map type of -1 or 3 gets the one for MAP_TYPE_16.
    return platform.mapLayouts[known ? static_cast<size_t>(format.mapType) : MAP_TYPE_16];
}

std::string PlatformProjectLines() {
    std::string out = "  Platform = \"" + CurrentPlatform().name + "\"\n";
    // Every platform adds its lines, not just the current one, so settings of the others are
    // written too.
    for (const Platform& platform : Platforms.platforms) {
        if (platform.onSaveProject) {
            platform.onSaveProject(0, out);
        }
    }
    return out;
}

void PreparePlatformWrite() {
    if (CurrentPlatform().prepareWrite) {
        CurrentPlatform().prepareWrite();
    }
}

std::vector<std::string> PlatformNames() {
    std::vector<std::string> names;
    for (const Platform& platform : Platforms.platforms) {
        names.push_back(platform.name);
    }
    return names;
}

int CurrentPlatformIndex() {
    for (size_t i = 0; i < Platforms.platforms.size(); ++i) {
        // Compares addresses, not names. Before any selection the result is -1, although
        // CurrentPlatform already gives the first record.
        if (&Platforms.platforms[i] == Platforms.current) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {
Platform* PlatformAt(int index) {
    if (index < 0 || index >= static_cast<int>(Platforms.platforms.size())) {
        return nullptr;
    }
    return &Platforms.platforms[index];
}
}  // namespace

bool PlatformHasOptionsPage(int index) {
    Platform* platform = PlatformAt(index);
    // The query bit asks only whether the page exists, and no mode index is passed.
    return platform && platform->onOptions &&
           platform->onOptions(OPTIONS_QUERY | OPTIONS_PLATFORM_PAGE, nullptr) != 0;
}

void ShowPlatformOptionsPage(int index) {
    Platform* platform = PlatformAt(index);
    if (platform && platform->onOptions) {
        // A local stands in for the mode index, so anything the hook writes there is dropped.
        int32_t noMode = -1;
        platform->onOptions(OPTIONS_PLATFORM_PAGE, &noMode);
    }
}

int ConfirmPlatformsDialog(int index) {
    Platform* platform = PlatformAt(index);
    if (platform == nullptr) {
        return 0;
    }
    SelectPlatform(platform);
    return 1;
}
