// The script statements of dithering: convert.dither (convert.tramage) takes none, floyd, ord4
// or ord8, convert.ditherStrength (convert.forcetramage) a strength from 0 to 1.
#include <string>

#include "base/settings.h"
#include "base/text_values.h"
#include "convert/palette_reduction/dither_options.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"

namespace {
void ConvertDither(const char* arguments) {
    // An unknown name leaves the current setting as it was and only reports the error below.
    if (std::optional<DitherMethod> method = DitherMethodNamed(arguments)) {
        Settings.convert.dither = static_cast<int32_t>(*method);
        return;
    }
    ShowScriptError(std::string("The following dithering was not found: ") + arguments +
                    " (none, floyd, ord4 or ord8)");
}

void ConvertDitherStrength(const char* arguments) {
    // A number out of range raises no script error here; the clamping alone keeps the stored
    // strength within bounds.
    Settings.convert.ditherStrength = ClampedDitherStrength(ParseReal(arguments));
}

// Each French name shares its handler with the English one, so both write the same setting. A new
// method name must also go into the error text above, which lists them by hand.
const ScriptRegistration kDitherStatements(
    "convert", {
                   HandlerProperty("tramage", ConvertDither),
                   HandlerProperty("dither", ConvertDither),
                   HandlerProperty("forcetramage", ConvertDitherStrength),
                   HandlerProperty("ditherstrength", ConvertDitherStrength),
               });
}  // namespace
