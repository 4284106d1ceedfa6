// The engine's state that a conversion reads, as text: two states that give the same text
// convert an image to the same files (conversion_reuse.h). The project's settings, formats,
// models, platform options and data section as the project file would hold them, every
// conversion and system setting (also those the project file leaves out at their start value),
// and the current platform and colour mode.
#pragma once

#include <string>

#include "convert/conversion_request.h"

std::string ConversionStateText();

// A conversion request's value as text: every field, its loaded image without its pixels.
std::string ConversionRequestText(const ConversionRequest& request);
