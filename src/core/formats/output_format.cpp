/*
 * Keeps the table of output formats and the selection among them. Choosing by name, by file
 * extension, in the dialog or at reset ends in SelectFormat, which copies a whole table entry into
 * Formats.templates. Since the templates are a copy, a change made to only one of the two is not
 * seen in the other, which is why SetCurrentUserText writes both.
 */
#include "formats/output_format.h"

#include "base/element.h"
#include "base/host.h"
#include "base/paths.h"
#include "base/settings.h"
#include "formats/models.h"
#include "script/script_commands.h"

FormatState Formats;

void ResetFormats() {
    Formats = FormatState{};
    // The entry must exist before the selection, because SelectFormat ignores an index outside the
    // table.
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
        // A project or script can name a format that no definition made.
        ShowMessageBox("Warning", "Format not found: " + name, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    SelectFormat(format);
    return true;
}

void SelectFormatForFile(const std::string& fileName) {
    if (!Settings.system.autoFormatSelection) {
        return;
    }
    std::string extension = FileExtension(fileName);
    if (extension.empty()) {
        return;
    }
    int found = -1;
    int matches = 0;
    for (size_t f = 0; f < Formats.formats.size(); ++f) {
        for (const TemplateSet& set : Formats.formats[f].sets) {
            // Comparing from position 1 skips the leading dot, so ".pal.c" equals "pal.c". The
            // test for an empty ext must come first: compare throws when the position lies beyond
            // the end of the string.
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
    // Indexes the table unchecked, so ResetFormats must have filled it before.
    return "  Format = \"" + Formats.formats[Formats.current].name + "\"\n\n";
}

void SelectPendingFormatAndModel() {
    // Neither pending name is cleared here, so a second call selects both again.
    if (!PendingFormatName.empty()) {
        ChoisitFormat(PendingFormatName);
    }
    if (!PendingModelName.empty()) {
        ChoisitModele(PendingModelName);
    }
}

std::vector<std::string> FormatNames() {
    std::vector<std::string> names;
    for (const OutputFormat& format : Formats.formats) {
        names.push_back(format.name);
    }
    return names;
}

int ConfirmFormatsDialog(int index) {
    if (index < 0 || index >= static_cast<int>(Formats.formats.size())) {
        return 0;
    }
    SelectFormat(index);
    return 1;
}
