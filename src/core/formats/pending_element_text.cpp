/*
 * Completes an element text whose declaration is already in the writer: the rows follow, then the
 * end template, and the complete flag keeps a later one-argument call from adding them twice.
 */
#include "formats/pending_element_text.h"

#include <algorithm>
#include <string_view>

namespace {
bool NamesNoPlaceholder(std::string_view text) {
    return text.find('%') == std::string_view::npos;
}

bool BinaryWidthReported(const ValuePiece& piece) {
    // Widths 1, 2 and 4 pass; a Binary piece of width 3, for example, counts as reported.
    return piece.kind == ValuePiece::Binary && piece.width != 1 && piece.width != 2 &&
           piece.width != 4;
}
}  // namespace

bool FinishesWithoutEngine(const PendingElementText& text) {
    return text.complete ||
           (NamesNoPlaceholder(text.set.every_x) && NamesNoPlaceholder(text.set.line) &&
            NamesNoPlaceholder(text.set.end) &&
            std::none_of(text.format.pieces.begin(), text.format.pieces.end(),
                         BinaryWidthReported));
}

void FinishElementText(PendingElementText& text) {
    if (!text.complete) {
        FinishElementText(text, text.values);
    }
}

void FinishElementText(PendingElementText& text, std::span<const uint32_t> values) {
    WriteElementRows(text.out, text.set, text.format, values, text.rowLength, true);
    WriteTemplate(text.set.end, text.out);
    // Emptied only after the rows are written, because the one-argument form passes a view of this
    // very vector.
    text.values = {};
    text.complete = true;
}
