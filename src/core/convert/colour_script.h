// The script statements of the colour settings: the mask and zero colours, the lighting effects
// (also the top-level "effets"/"effects"), the number and order of shades, the truncate flag and
// the quantization method. They are registered into the "convert" object at load time; every
// statement that changes a colour effect rebuilds the colour tables.
#pragma once

// Handlers, each given the statement's argument text (case folded outside quotes).
void ConvertMaskColour(const char* arguments);
void ConvertZeroColour(const char* arguments);
// Terms "gamma", "add" and "alpha" in any order, each "= value" with the "=" optional; a value
// is a number for all three channels or "rgb(r, g, b)", each read with ParsePercent. Gamma is
// stored as 1 / value.
void ConvertLighting(const char* arguments);
void ConvertShades(const char* arguments);
void ConvertShadesBefore(const char* arguments);
void ConvertTruncate(const char* arguments);
// A first character 0, 1 or 2, or one of "initial"/"normal", "halftone"/"tramé",
// "optimal"/"meilleur".
void ConvertQuantization(const char* arguments);
