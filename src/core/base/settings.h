// The program's global settings, grouped by the script object that reaches them. Each member
// keeps the spelling of its script key (system.maxObjects is Settings.system.maxObjects).
// Booleans are 32-bit integers: 0 is false, anything else true.
#pragma once

#include <cstdint>
#include <string>

struct Rgb8 {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb8&) const = default;
    // The colour as a pixel word 0x00RRGGBB (alpha 0).
    uint32_t Word() const { return uint32_t{red} << 16 | uint32_t{green} << 8 | blue; }
};

struct ProjectTexts {
    std::string Directory;
    std::string Script = "script.spt";
    std::string UserHelp = "lisezmoi.htm";
};

// system.emulGBA before a person, a script or the project file set it: the maps whose entries
// carry palette-bank or mirror bits are drawn with them, the others as whole tile numbers.
constexpr int32_t EMUL_GBA_UNSET = -1;

struct SystemSettings {
    int32_t saveMapsParams = 1;
    int32_t saveMapsParamsAuto = 0;
    int32_t maxObjects = 1024;
    uint32_t MaxMemory = 33554432;  // preview surfaces only; 0 means no limit
    // The longest side of an image a conversion takes on (convert/image_limits.h); 0: any.
    int32_t maxImageSide = 8192;
    int32_t autoFormatSelection = 1;
    // GBA bits emulation of the previews and of newly opened editor planes: 0 off, 1 on, or
    // EMUL_GBA_UNSET (render/attribute_bits.h decides per map type).
    int32_t emulGBA = EMUL_GBA_UNSET;
};

// Channels are indexed red 0, green 1, blue 2.
struct ConvertSettings {
    Rgb8 maskColor{255, 0, 254};
    Rgb8 zerocolor{0, 0, 0};            // 5-bit components
    double gamma[3] = {1.0, 1.0, 1.0};  // stored as 1 / gamma
    double add[3] = {0.0, 0.0, 0.0};
    double alpha[3] = {0.0, 0.0, 0.0};  // blend towards white
    int32_t mode = 0;                   // 0 normal, 1 halftone, 2 optimal, 3 best quality
    int32_t shades = 255;               // stored as shades - 1
    int32_t shadesBefore = 0;
    int32_t truncate = 0;
    int32_t useMaxColors = 0;
    int32_t maxPrecision = 512;
    int32_t colorization = 0;
    int32_t firsttileempty = 0;
    int32_t fastPalReduction = 1;
    int32_t palReducPost = 1;
    int32_t tilex = 8, tiley = 8;
    // Tiles that mirror an earlier tile are stored once (beyond identical ones); off by default.
    int32_t flip = 0;
    // Conversions write a header beside each set (+header), raw binary files instead of C files
    // (+bin); off by default.
    int32_t header = 0;
    int32_t binary = 0;
    // Dithering onto the built palette (DitherMethod: 0 none, 1 Floyd-Steinberg, 2 and 3 ordered
    // with a 4 x 4 and an 8 x 8 matrix) and its strength, 0 to 1; off by default.
    int32_t dither = 0;
    double ditherStrength = 1.0;
};

struct EditorSettings {
    int32_t Timing = 10;
    int32_t popupinfos = 1;
    int32_t popuptime = 61;
    int32_t invisibleblock = 65535;
    int32_t PreciseZoom = 0;
    double Zoom = 1.0;
    int32_t Grid = 0;
    Rgb8 GridColor{64, 64, 64};
    int32_t AlphaGrid = 96;
    int32_t zeromask = 0;
    // Not a script key: how often, in milliseconds, a plane with unsaved changes is copied to
    // the project's recovery folder.
    int32_t recoveryInterval = 30000;
};

struct MapsSettings {
    int32_t AlphaForeground = 160;
    int32_t AlphaHex = 96;
    int32_t AlphaGfx = 128;
    int32_t multipalettes = 1;
    int32_t Transparency = 0;
};

struct ModeHexaSettings {
    int32_t Enabled = 0;
    int32_t FillZeros = 0;
    int32_t ActiveMap = 1;
};

struct BitsSettings {
    int32_t zeromask = 1;
};

struct SettingsValues {
    ProjectTexts project;
    SystemSettings system;
    ConvertSettings convert;
    EditorSettings editor;
    MapsSettings maps;
    ModeHexaSettings modehexa;
    BitsSettings bits;
    // Informational questions and reports are shown; 0 during start-up and while a script runs.
    int32_t messages = 0;
};

extern SettingsValues Settings;

// The names of convert.dither's values 0 to 3, as scripts and project files spell them.
inline constexpr const char* kDitherNames[4] = {"none", "floyd", "ord4", "ord8"};

// Restores every setting to its start-up value.
void ResetSettings();

// "true" for a non-zero flag, else "false".
const char* BoolText(int32_t flag);

// The memory limit as text: "32 MB", "1.5 kB", "999 B", "0.976 kB".
std::string FormatMemorySize(uint64_t bytes);
