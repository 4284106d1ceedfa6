#include "formats/output_format.h"

#include "app/settings.h"
#include "host.h"

FormatState Formats;

namespace {
// The text after the first "." of the last path component that has one ("." and ".." are not
// names with an extension).
std::string ExtensionOf(const std::string& path) {
    size_t end = path.size();
    while (end > 0) {
        size_t slash = path.find_last_of("/\\", end - 1);
        size_t start = slash == std::string::npos ? 0 : slash + 1;
        std::string component = path.substr(start, end - start);
        if (component != "." && component != "..") {
            size_t dot = component.find('.');
            if (dot != std::string::npos) {
                return component.substr(dot + 1);
            }
        }
        if (slash == std::string::npos) {
            break;
        }
        end = slash;
    }
    return {};
}
}  // namespace

void ResetFormats() {
    Formats = FormatState{};
    Formats.formats.push_back(StandardFormat());
    SelectFormat(0);
}

void SelectFormat(int format) {
    if (format < 0 || format >= static_cast<int>(Formats.formats.size())) {
        return;
    }
    Formats.current = format;
    Formats.templates = Formats.formats[format];
}

int FindFormat(const std::string& name) {
    for (size_t i = 0; i < Formats.formats.size(); ++i) {
        if (Formats.formats[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ChoisitFormat(const std::string& name) {
    int format = FindFormat(name);
    if (format < 0) {
        ShowMessageBox("Internal error: ChoisitFormat", "Format not found: " + name);
        return false;
    }
    SelectFormat(format);
    return true;
}

void SelectFormatForFile(const std::string& fileName) {
    if (!Settings.system.autoFormatSelection) {
        return;
    }
    std::string extension = ExtensionOf(fileName);
    if (extension.empty()) {
        return;
    }
    int found = -1;
    int matches = 0;
    for (size_t f = 0; f < Formats.formats.size(); ++f) {
        for (const TemplateSet& set : Formats.formats[f].sets) {
            if (!set.ext.empty() && set.ext.compare(1, std::string::npos, extension) == 0) {
                found = static_cast<int>(f);
                ++matches;
            }
        }
    }
    if (matches == 1) {
        SelectFormat(found);
    }
}

void SetCurrentUserText(int n, const std::string& text) {
    if (n < 1 || n > USER_TEXT_COUNT) {
        return;
    }
    Formats.templates.user[n] = text;
    if (Formats.current >= 0 && Formats.current < static_cast<int>(Formats.formats.size())) {
        Formats.formats[Formats.current].user[n] = text;
    }
}

std::string FormatProjectLine() {
    return "  Format = \"" + Formats.formats[Formats.current].name + "\"\n\n";
}
