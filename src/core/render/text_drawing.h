// Text in the DrawTarget through the host's text hook: one line with its top-left corner at
// (x, y) (top-down, the target's origin added and its clip kept), ink in a pixel colour
// 0x00RRGGBB, background left as it is.
#pragma once

#include <cstdint>
#include <string>

#include "base/host.h"

// The DrawTarget as the host's text surface (no pixels when there is no 32-bit target).
TextSurface DrawTargetTextSurface();
void DrawTargetText(int32_t x, int32_t y, const std::string& text, uint32_t colour);
// The width in pixels the host gives the text.
int32_t MeasureText(const std::string& text);
