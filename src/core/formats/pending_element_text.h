// An element file's text whose rows are still to be written. The declaration needs the engine's
// placeholder table, so it is written on the thread that owns the engine; the rows, the bulk of a
// large map, need only the values and the templates that follow, so a worker thread can write
// them (the map editor's recovery copies do).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/output_format.h"
#include "formats/template_element.h"
#include "formats/template_writer.h"

struct PendingElementText {
    CTextWriter out;  // the declaration (the whole text once complete)
    TemplateSet set;  // its every_x, line and end follow the values
    ValueFormat format;
    std::vector<uint32_t> values;
    size_t rowLength = 0;
    bool complete = false;
};

// Whether FinishElementText can run on any thread: the templates after the declaration name no
// placeholder and the value format holds no binary width that would be reported in a box.
bool FinishesWithoutEngine(const PendingElementText& text);
// Writes the rows and the end (once; nothing when already complete) and frees the values.
void FinishElementText(PendingElementText& text);
// The same from `values`, which the text does not hold (its values stay unused): the writer
// that finishes at once needs no copy of them.
void FinishElementText(PendingElementText& text, std::span<const uint32_t> values);
