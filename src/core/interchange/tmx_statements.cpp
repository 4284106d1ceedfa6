// The script statements of the TMX exchange:
//   tmx.export NAME, "FILE.tmx"[, NAME...]   (French: tmx.exporter)
//   tmx.import "FILE.tmx"[, TOKENS]          (French: tmx.importer)
// NAME is a map or object list element, bare or quoted; TOKENS are the conversion command's
// options for the import (tmx_import_options.h).
#include <optional>
#include <string>
#include <vector>

#include "base/text_values.h"
#include "interchange/tmx_commands.h"
#include "interchange/tmx_import.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"

namespace {
// A name, quoted or up to the next comma or blank; position moves past it.
std::string TakeName(const char*& position) {
    position = SkipBlanks(position);
    if (std::optional<std::string> quoted = TakeQuoted(position)) {
        return *quoted;
    }
    const char* start = position;
    while (*position != '\0' && *position != ',' && *position != ' ' && *position != '\t') {
        ++position;
    }
    return std::string(start, position);
}

// Past the blanks and the one comma that separate two arguments.
const char* AfterSeparator(const char* position) {
    position = SkipBlanks(position);
    if (*position == ',') {
        ++position;
    }
    return SkipBlanks(position);
}

void TmxExport(const char* arguments) {
    const char* position = arguments;
    std::vector<std::string> names = {TakeName(position)};
    position = AfterSeparator(position);
    std::optional<std::string> file = TakeQuoted(position);
    if (names[0].empty() || !file || file->empty()) {
        ShowScriptError(
            "tmx.export takes a map's name and the TMX file in quotes: tmx.export "
            "NAME, \"FILE.tmx\"");
        return;
    }
    for (position = AfterSeparator(position); *position != '\0';
         position = AfterSeparator(position)) {
        std::string name = TakeName(position);
        if (name.empty()) {
            break;
        }
        names.push_back(std::move(name));
    }
    ExportElementsAsTmx(names, *file);
}

void TmxImport(const char* arguments) {
    const char* position = SkipBlanks(arguments);
    std::optional<std::string> file = TakeQuoted(position);
    if (!file || file->empty()) {
        ShowScriptError("tmx.import takes the TMX file in quotes: tmx.import \"FILE.tmx\"");
        return;
    }
    ImportTmx(*file, AfterSeparator(position));
}

ScriptObject TmxScriptObject{"tmx",
                             {
                                 HandlerProperty("exporter", TmxExport),
                                 HandlerProperty("importer", TmxImport),
                                 HandlerProperty("export", TmxExport),
                                 HandlerProperty("import", TmxImport),
                             }};

const ScriptRegistration kTmxStatements({ObjectProperty("tmx", &TmxScriptObject)});
}  // namespace
