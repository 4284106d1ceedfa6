// The script statement of the conversion's image limit: system.maxImageSide N ("coteimagemax"),
// the longest side of an image a conversion takes on; 0 (or less) lets any side through, the
// machine's memory still bounding the image.
#include <algorithm>

#include "base/settings.h"
#include "base/text_values.h"
#include "script/script_identifiers.h"

namespace {
void MaxImageSide(const char* arguments) {
    Settings.system.maxImageSide = std::max(ParseValue(arguments), 0);
}

const ScriptRegistration kSystemStatements("system",
                                           {
                                               HandlerProperty("coteimagemax", MaxImageSide),
                                               HandlerProperty("maximageside", MaxImageSide),
                                           });
}  // namespace
