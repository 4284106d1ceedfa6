// Writing the project file: every line in a fixed order. The lines of the output format, the
// parameter models and the platforms come from their owners.
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/file_io.h"
#include "base/settings.h"
#include "formats/models.h"
#include "formats/output_format.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_file_as_read.h"

namespace {
// Fixed-point text in the C locale, whatever locale the desktop has set.
std::string Fixed(double value, int decimals) {
    char text[64];
    auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // A value whose fixed form does not fit the 64 characters, such as 1e70, makes to_chars fail
    // and is written as 0.
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

// The channels are joined without blanks: {1, 0.5, 2} with 3 decimals gives
// RGB(1.000,0.500,2.000).
std::string Rgb(const double (&values)[3], int decimals) {
    return "RGB(" + Fixed(values[0], decimals) + "," + Fixed(values[1], decimals) + "," +
           Fixed(values[2], decimals) + ")";
}

std::string Line(const std::string& key, const std::string& value) {
    return "  " + key + " = " + value + "\n";
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";  // written raw: the reader's quoted text ends at the next quote
}

// The error code keeps a deleted or unreadable directory from throwing in the middle of a save;
// the text is then empty.
std::string CurrentDirectory() {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string() : current.string();
}

// Opens the infos section but does not close it: ProjectFileText writes the "End" line after the
// settings, folders, format, models and platforms have been added.
std::string InfosHead() {
    const ConvertSettings& convert = Settings.convert;
    std::string out = "\n#Useful informations about the last session\n .section infos\n";
    out += Line("Directory", Quoted(CurrentDirectory()));
    out += Line("Script", Quoted(Settings.project.Script));
    out += Line("UserHelp", Quoted(Settings.project.UserHelp));
    out += "\n";
    out += Line("convert.maskColor", "RGB(" + std::to_string(convert.maskColor.red) + "," +
                                         std::to_string(convert.maskColor.green) + "," +
                                         std::to_string(convert.maskColor.blue) + ")");
    // Scripts give the gamma itself and the settings its reciprocal, so a stored 0.5 is written as
    // 2.000.
    double gamma[3];
    for (int c = 0; c < 3; ++c) {
        // Gammas are stored inverted; a stored 0 cannot come from a script, but never write inf.
        gamma[c] = convert.gamma[c] > 0 ? 1.0 / convert.gamma[c] : 1.0;
    }
    out += "  convert.lighting   GAMMA=" + Rgb(gamma, 3) + "  ADD=" + Rgb(convert.add, 1) +
           "  ALPHA=" + Rgb(convert.alpha, 1) + "\n";
    out += Line("convert.mode", std::to_string(convert.mode));
    out += "\n";
    return out;
}

// The settings that differ from their start values, except saveMapsParamsAuto (always).
std::string SettingsLines() {
    const SystemSettings& system = Settings.system;
    const ConvertSettings& convert = Settings.convert;
    const SettingsValues start{};
    std::string out;
    if (!system.saveMapsParams) {
        out += Line("system.saveMapsParams", BoolText(system.saveMapsParams));
    }
    out += Line("system.saveMapsParamsAuto", BoolText(system.saveMapsParamsAuto));
    if (system.maxObjects != start.system.maxObjects) {
        out += Line("system.maxObjects", std::to_string(system.maxObjects));
    }
    if (Settings.editor.Timing != start.editor.Timing) {
        out += Line("editor.Timing", std::to_string(Settings.editor.Timing));
    }
    if (system.MaxMemory != start.system.MaxMemory) {
        out += Line("system.MaxMemory", FormatMemorySize(system.MaxMemory));
    }
    if (system.maxImageSide != start.system.maxImageSide) {
        out += Line("system.maxImageSide", std::to_string(system.maxImageSide));
    }
    if (!system.autoFormatSelection) {
        out += Line("system.autoFormatSelection", BoolText(system.autoFormatSelection));
    }
    if (convert.shades != start.convert.shades) {
        out += Line("convert.shades", std::to_string(static_cast<int64_t>(convert.shades) + 1));
    }
    if (convert.shadesBefore) {
        out += Line("convert.shadesBefore", BoolText(convert.shadesBefore));
    }
    if (convert.truncate) {
        out += Line("convert.truncate", BoolText(convert.truncate));
    }
    if (convert.useMaxColors) {
        out += Line("convert.useMaxColors", BoolText(convert.useMaxColors));
    }
    if (convert.maxPrecision != start.convert.maxPrecision) {
        out += Line("convert.maxPrecision", std::to_string(convert.maxPrecision));
    }
    // Written once set, either way: a project that turned the emulation off keeps it off, one
    // that never touched it takes the start-up rule of each map type.
    if (system.emulGBA != EMUL_GBA_UNSET) {
        out += Line("system.emulGBA", BoolText(system.emulGBA));
    }
    if (convert.colorization != start.convert.colorization) {
        out += Line("convert.colorization", std::to_string(convert.colorization));
    }
    if (convert.fastPalReduction != start.convert.fastPalReduction) {
        out += Line("convert.fastPalReduction", BoolText(convert.fastPalReduction));
    }
    if (convert.palReducPost != start.convert.palReducPost) {
        out += Line("convert.palReducPost", BoolText(convert.palReducPost));
    }
    // Written only when on, so projects that never used it keep their bytes.
    if (convert.flip) {
        out += Line("convert.flip", BoolText(convert.flip));
    }
    if (convert.header) {
        out += Line("convert.header", BoolText(convert.header));
    }
    if (convert.binary) {
        out += Line("convert.binary", BoolText(convert.binary));
    }
    if (convert.dither != start.convert.dither && convert.dither >= 0 && convert.dither < 4) {
        out += Line("convert.dither", kDitherNames[convert.dither]);
    }
    if (convert.ditherStrength != start.convert.ditherStrength) {
        out += Line("convert.ditherStrength", Fixed(convert.ditherStrength, 3));
    }
    return out;
}

// Slot s is written with the index s + 1, as scripts address it.
std::string DefFolderLines() {
    std::string out;
    for (int slot = 0; slot < kDefFolderSlots; ++slot) {
        if (!DefFolder[slot].empty()) {
            out += Line("DefFolder[" + std::to_string(slot + 1) + "]", Quoted(DefFolder[slot]));
        }
    }
    return out;
}

std::string ElementLines() {
    std::string out = "\n#Project tree elements\n .section files\n";
    // Appended piece by piece: the table may hold hundreds of records.
    auto line = [&out](const char* key, std::string_view value) {
        out.append(key).append(value).push_back('\n');
    };
    for (const Element& record : Project.records) {
        out += " #--------------\n";
        line("  Element: ", record.name);
        if (record.IsFolder()) {
            out += "  Type: folder\n";
        } else {
            line("  Type: ", TypeNameInProjectFile(record.Type()));
            line("  File: ", record.file);
            line("  Base: ", record.base);
            if (!record.storage.Plain()) {
                line("  Storage: ", StorageLineValue(record.storage));
            }
        }
        if (record.InFolder()) {
            line("  Folder: ", record.folder);
        }
    }
    out += " End\n";
    return out;
}

std::string DataSection() {
    std::string out =
        "\n#Section where you can enter any script command. It permits you to set here "
        "different variables.\n .section data\n";
    out +=
        ProjectFile.DataSectionText ? *ProjectFile.DataSectionText : std::string("  End\n\n\n\n");
    return out;
}
}  // namespace

namespace {
std::string InfosSection() {
    std::string out = InfosHead();
    out += SettingsLines();
    out += DefFolderLines();
    if (Formats.current >= 0 && Formats.current < static_cast<int>(Formats.formats.size())) {
        out += FormatProjectLine();
    }
    out += ModelsProjectLines();
    out += PlatformProjectLines();
    out += "  End\n";
    return out;
}
}  // namespace

std::string ProjectFileText() {
    return kProjectHeader + InfosSection() + ElementLines() + DataSection();
}

std::string ProjectSettingsText() {
    return InfosSection() + DataSection();
}

bool SaveProject(const std::string& path) {
    // A path chosen here serves this save only; ProjectPath is not changed.
    std::string target = path.empty() ? AskProjectSavePath() : path;
    if (target.empty()) {
        return false;
    }
    // The text is complete before the file is touched, and a failed write is passed on as false.
    return WriteFileSafely(target, TextForFile(ProjectFileText()));
}

bool SaveChangedProject(const std::string& path) {
    std::string bytes = TextForFile(ProjectFileText());
    // The file as it was loaded, when it has not changed since: not read again.
    if (const std::string* loaded = ProjectFileBytesIfUnchanged(ResolvePath(path))) {
        return *loaded == bytes || WriteFileSafely(path, bytes);
    }
    std::optional<std::string> current = ReadWholeFile(path);
    return (current && *current == bytes) || WriteFileSafely(path, bytes);
}
