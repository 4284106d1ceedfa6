// Script statements of the platforms: `plateforme`/`platform` "name" and the `gba` object
// (gba.palettemask, gba.mirrormask, gba.align), which the project file uses to restore the
// platform and its options.
#include <optional>

#include "base/text_values.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"

namespace {
// The mask is stored before ApplyMasks runs, since that call receives no value of its own. Unlike
// the alignment, it is accepted whichever platform is current.
void GbaPaletteMask(const char* arguments) {
    GBA.paletteMask = ParseValue(arguments);
    ApplyMasks();
}

void GbaMirrorMask(const char* arguments) {
    GBA.mirrorMask = ParseValue(arguments);
    ApplyMasks();
}

// Ignored unless the GBA is current, so a project file has to name the platform before this line;
// PlatformProjectLines writes them in that order.
void GbaAlign(const char* arguments) {
    if (Platforms.current == GbaPlatform()) {
        GBA.align = ParseValue(arguments);
    }
}

ScriptObject GbaScriptObject{"gba",
                             {
                                 HandlerProperty("palettemask", GbaPaletteMask),
                                 HandlerProperty("mirrormask", GbaMirrorMask),
                                 HandlerProperty("align", GbaAlign),
                             }};

// Both spellings share one handler and are registered when this global is constructed, whereas the
// gba object waits for RegisterGbaScriptObject.
const ScriptRegistration kPlatformStatements({
    HandlerProperty("plateforme", PlatformStatement),
    HandlerProperty("platform", PlatformStatement),
});
}  // namespace

void PlatformStatement(const char* arguments) {
    const char* position = arguments;
    std::optional<std::string> name = TakeQuoted(position);
    if (!name) {
        return;
    }
    // The match is exact, including case; after an unknown name the previous platform stays
    // current.
    if (Platform* platform = FindPlatform(*name)) {
        SelectPlatform(platform);
    } else {
        ShowScriptError("The specified platform doesn't exist: " + *name);
    }
}

void RegisterGbaScriptObject() {
    RegisterIdentifier(ObjectProperty("gba", &GbaScriptObject));
}
