/*
 * Turns a plane's state into dialog texts and stores edited texts back, along with plane links,
 * display conditions and the cutting of a map into blocks. The functions ending in Of fill value
 * structures from the live plane, and the Apply functions parse those structures and write to that
 * plane through CurrentEditor(). Layout changes follow a fixed order: AskLayoutHistory is
 * consulted first, then cells and sizes are replaced together, and RecordLayoutChange comes last
 * with the earlier answer. Fields that hold no usable number mostly leave the stored value alone.
 */
#include "editor/plane_properties.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

#include "base/host.h"
#include "base/machine_memory.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/text_format.h"

namespace {
// The buffer is ample: "0x", eight hex digits and the terminator take 11 bytes.
std::string HexText(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Text that does not start with a number gives 0, which the callers treat as unusable because they
// accept only sizes and spacings above 0. Whatever follows the digits is ignored, so "12px" gives
// 12.
int32_t DecimalText(const std::string& text) {
    return int32_t(std::strtol(SkipBlanks(text.c_str()), nullptr, 10));
}

// Blanks alone count as empty. ReadCondition relies on this to tell a missing field from one that
// holds 0.
bool HasText(const std::string& text) {
    return *SkipBlanks(text.c_str()) != '\0';
}

// Points at the live record in editor.planes, so writes through it take effect at once. Null
// stands for a plane that is not open, and callers must test for it.
MapPlane* PlaneAt(int plane) {
    MapEditor& editor = CurrentEditor();
    return editor.HasPlane(plane) ? &editor.planes[size_t(plane)] : nullptr;
}

const char kRateQuestion[] =
    "The parallax scrolling values should not be higher than 100%; instead of setting for "
    "example 200% for the plane A and 100% for the plane B, set to 100% for plane A and 50% for "
    "plane B.\nHowever, Tessellatrix can do it for you, is this what you want?";

// Whether the rates of every plane may be divided instead; asked at most once per OK.
bool AgreeToNormalise(std::optional<bool>& answer) {
    // The optional belongs to the caller and starts empty, so a reply given for the horizontal
    // speed also decides the vertical one: 200% and 150% together bring up a single box.
    if (!answer) {
        answer = ShowMessageBox("Error", kRateQuestion, MsgButtons::YesNo, MsgIcon::Error) ==
                 MsgAnswer::Yes;
    }
    return *answer;
}

void NormaliseRate(int plane, double value, double MapPlane::*rate) {
    MapEditor& editor = CurrentEditor();
    for (int i = 0; i < editor.planeCount; ++i) {
        editor.planes[size_t(i)].*rate /= value;
    }
    // The loop divided this plane's old rate, not the requested one, so it is overwritten with
    // value / value.
    editor.planes[size_t(plane)].*rate = 1.0;
}
}  // namespace

// The decimals are cut, not rounded: a rate of 2/3 formats as 66.666667 and is shown as "66.666%".
// ApplyGeneralPage compares against this exact text to detect an unedited speed, so any change
// here affects both uses.
std::string RatePercentText(double rate) {
    std::string text = FormatFixed(rate * 100, 6);
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        // Keeps the point and three digits after it; the minimum stops resize from padding a
        // shorter text with null characters.
        text.resize(std::min(text.size(), point + 4));
        // The point ends this loop at the latest, so zeros of the whole part survive: "100.000"
        // becomes "100." and then "100".
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text + "%";
}

GeneralPageValues GeneralPageOf(int plane) {
    GeneralPageValues values;
    const MapPlane* record = PlaneAt(plane);
    if (!record) {
        return values;
    }
    const MapEditor& editor = CurrentEditor();
    values.visible = editor.visibleFlag[size_t(plane)] != 0;
    // The editor keeps the opposite sense of the check box; ApplyGeneralPage inverts it again when
    // storing.
    values.doNotReopen = !editor.reopenFlag[size_t(plane)];
    values.speedX = RatePercentText(record->scrollRateX);
    values.speedY = RatePercentText(record->scrollRateY);
    values.spacingX = std::to_string(record->snapWidth);
    values.spacingY = std::to_string(record->snapHeight);
    return values;
}

// The horizontal speed is stored before the vertical one is examined, so a later No has to undo
// it. Spacing and flags wait until no refusal is possible. A plane that is not open counts as
// success, with nothing stored.
bool ApplyGeneralPage(int plane, const GeneralPageValues& values) {
    MapPlane* record = PlaneAt(plane);
    if (!record) {
        return true;
    }
    MapEditor& editor = CurrentEditor();
    // Copies the rate of every plane, not just this one, because NormaliseRate changes them all.
    std::vector<double> keptX;
    for (int i = 0; i < editor.planeCount; ++i) {
        keptX.push_back(editor.planes[size_t(i)].scrollRateX);
    }
    // A speed left as shown would otherwise lose the decimals the page cut.
    const bool keepX = values.speedX == RatePercentText(record->scrollRateX);
    const bool keepY = values.speedY == RatePercentText(record->scrollRateY);
    std::optional<bool> answer;
    // Zero marks a speed to leave alone, since neither branch below accepts it. Otherwise the
    // percentage becomes a factor, "150" giving 1.5.
    const double x = keepX ? 0 : ParseReal(values.speedX.c_str()) / 100;
    if (x > 1.0) {
        if (!AgreeToNormalise(answer)) {
            return false;
        }
        NormaliseRate(plane, x, &MapPlane::scrollRateX);
    } else if (x > 0) {
        record->scrollRateX = x;
    }
    const double y = keepY ? 0 : ParseReal(values.speedY.c_str()) / 100;
    if (y > 1.0) {
        if (!AgreeToNormalise(answer)) {
            // By now the horizontal rates may have been replaced or divided across all planes. The
            // vertical ones need no restoring, as they are written only after this question.
            for (int i = 0; i < editor.planeCount; ++i) {
                editor.planes[size_t(i)].scrollRateX = keptX[size_t(i)];
            }
            return false;
        }
        NormaliseRate(plane, y, &MapPlane::scrollRateY);
    } else if (y > 0) {
        record->scrollRateY = y;
    }
    const int32_t spacingX = DecimalText(values.spacingX);
    const int32_t spacingY = DecimalText(values.spacingY);
    if (spacingX > 0) {
        record->snapWidth = spacingX;
    }
    if (spacingY > 0) {
        record->snapHeight = spacingY;
    }
    editor.visibleFlag[size_t(plane)] = values.visible ? 1 : 0;
    editor.reopenFlag[size_t(plane)] = !values.doNotReopen;
    return true;
}

PropertiesPageValues PropertiesPageOf(int plane) {
    PropertiesPageValues values;
    if (const MapPlane* record = PlaneAt(plane)) {
        values.width = std::to_string(record->widthCells);
        values.height = std::to_string(record->heightCells);
        values.offset = std::to_string(record->valueOffset);
        values.mask = HexText(record->displayMask);
    }
    return values;
}

// The new array is built completely before the plane is touched, so a failed allocation leaves the
// old map whole. A list plane takes just the new numbers; its cells are neither copied nor
// reallocated.
bool ResizePlane(int plane, int32_t width, int32_t height) {
    MapPlane* record = PlaneAt(plane);
    if (!record || width < 1 || height < 1) {
        return false;
    }
    if (record->IsList()) {
        record->widthCells = width;
        record->heightCells = height;
        return true;
    }
    // Multiplying in 64 bits keeps large sizes from wrapping: 65536 x 65536 would be 0 in 32 bits,
    // but here it is 4294967296 cells.
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    std::vector<uint32_t> resized;
    try {
        // Requests beyond the machine's memory are rejected without trying them, and throwing
        // sends them to the same message as a real allocation failure.
        if (cells * sizeof(uint32_t) > MachineMemoryBytes()) {
            throw std::bad_alloc();
        }
        resized.assign(size_t(cells), 0);
    } catch (const std::bad_alloc&) {
        ShowMessageBox("Argh!",
                       "Unable to allocate so much memory. The dimensions are probably too big.",
                       MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    // Only the overlap is copied. Going from 40 x 30 to 32 x 40 copies 32 columns of 30 rows and
    // leaves rows 30 to 39 at 0.
    const int32_t columns = std::min(width, record->widthCells);
    const int32_t rows = std::min(height, record->heightCells);
    for (int32_t r = 0; r < rows; ++r) {
        // Source rows are spaced by the old width and target rows by the new one, so widthCells
        // must keep its old value until the copy is done.
        const auto from = record->cells.begin() + ptrdiff_t(r) * record->widthCells;
        std::copy(from, from + columns, resized.begin() + ptrdiff_t(r) * width);
    }
    record->cells = std::move(resized);
    record->widthCells = width;
    record->heightCells = height;
    return true;
}

namespace {
// The new size the page asks for: a changed size of at least 1 x 1.
std::optional<std::pair<int32_t, int32_t>> NewSize(const MapPlane& record,
                                                   const PropertiesPageValues& values) {
    // Width and height stand or fall together: if either is below 1 or unreadable, the other is
    // not applied alone.
    const int32_t width = DecimalText(values.width);
    const int32_t height = DecimalText(values.height);
    if ((width == record.widthCells && height == record.heightCells) || width < 1 || height < 1) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

// What becomes of the plane's history if the page resizes it (Keep when it does not).
LayoutHistory ResizeHistory(int plane, const PropertiesPageValues& values) {
    const MapPlane* record = PlaneAt(plane);
    const auto size = record ? NewSize(*record, values) : std::nullopt;
    // A list has no cell array replaced by a resize, so its history is not in question and nobody
    // is asked.
    if (!size || record->IsList()) {
        return LayoutHistory::Keep;
    }
    // The size passed on is that of the new cells in bytes, computed in 64 bits: 64 x 32 cells
    // make 8192.
    return AskLayoutHistory(plane, int64_t(size->first) * size->second * int64_t(sizeof(uint32_t)));
}

// Each field is judged on its own, so a rejected offset still lets the mask and the size through.
// The history argument must come from ResizeHistory for the same values, obtained before anything
// is stored.
void StorePropertiesPage(int plane, const PropertiesPageValues& values, LayoutHistory history) {
    MapPlane* record = PlaneAt(plane);
    if (!record) {
        return;
    }
    MapEditor& editor = CurrentEditor();
    const uint32_t mask = uint32_t(ParseValue(SkipBlanks(values.mask.c_str())));
    if (mask != 0) {
        record->displayMask = mask;
    }
    const int32_t offset = ParseValue(SkipBlanks(values.offset.c_str()));
    // An unchanged offset is skipped, which avoids marking the plane dirty and avoids the message
    // when the stored offset already lies beyond the block count.
    if (offset != record->valueOffset && offset >= 0) {
        if (offset >= record->blockCount) {
            ShowMessageBox("Error",
                           "The selected pattern number is greater or equal to the total "
                           "patterns number...",
                           MsgButtons::Ok, MsgIcon::Error);
        } else {
            record->valueOffset = offset;
            editor.currentPattern = 0;
            editor.undoHistory[size_t(plane)].dirty = true;
            UpdateTitle();
        }
    }
    // The history is told only after the resize succeeded; if ResizePlane ran out of memory, the
    // plane and its history stay as they were.
    if (const auto size = NewSize(*record, values);
        size && ResizePlane(plane, size->first, size->second)) {
        RecordLayoutChange(plane, history);
    }
}
}  // namespace

bool ApplyPropertiesPage(int plane, const PropertiesPageValues& values) {
    const LayoutHistory history = ResizeHistory(plane, values);
    if (history == LayoutHistory::Refused) {
        return false;
    }
    StorePropertiesPage(plane, values, history);
    return true;
}

std::string PlanePropertiesTitle(int plane) {
    return "Properties of plane " + PlaneShortName(plane);
}

// The conditions are copied, so the dialog can add, modify and delete freely; the plane sees the
// result only through ApplyPlaneProperties.
PlanePropertiesValues PlanePropertiesOf(int plane) {
    PlanePropertiesValues values;
    values.general = GeneralPageOf(plane);
    values.properties = PropertiesPageOf(plane);
    if (const MapPlane* record = PlaneAt(plane)) {
        values.gbaBits = record->gbaBits;
        values.conditions = CurrentEditor().planeConditions[size_t(plane)];
    }
    return values;
}

bool ApplyPlaneProperties(int plane, const PlanePropertiesValues& values) {
    MapPlane* record = PlaneAt(plane);
    if (!record) {
        return true;
    }
    // A resize the history cannot hold is asked about first: No stores nothing.
    const LayoutHistory history = ResizeHistory(plane, values.properties);
    // Both possible refusals are settled here, ahead of the Properties page, bits and conditions.
    // The short circuit also keeps the speed question from appearing once the resize was declined.
    if (history == LayoutHistory::Refused || !ApplyGeneralPage(plane, values.general)) {
        return false;
    }
    StorePropertiesPage(plane, values.properties, history);
    record->gbaBits = values.gbaBits;
    MapEditor& editor = CurrentEditor();
    std::vector<PlaneCondition>& conditions = editor.planeConditions[size_t(plane)];
    conditions = values.conditions;
    // The dialog's list replaces the plane's whole list, so the limit is enforced again here; the
    // first MAX_CONDITIONS entries survive.
    if (conditions.size() > size_t(MAX_CONDITIONS)) {
        conditions.resize(size_t(MAX_CONDITIONS));
    }
    editor.bits.needsRefresh = true;
    LayoutEditor();
    return true;
}

// Three numbers of eight digits, the separators, "(exact)" and the terminator need 38 bytes, well
// within the buffer. Without "(exact)" the line ends in a blank.
std::string ConditionLine(const PlaneCondition& condition) {
    char text[96];
    std::snprintf(text, sizeof text, "%x-%x -> %x %s", uint32_t(condition.low),
                  uint32_t(condition.high), uint32_t(condition.Replacement()),
                  condition.doNotIncrement ? "(exact)" : "");
    return text;
}

ConditionFields ConditionFieldsOf(const PlaneCondition& condition) {
    return {HexText(uint32_t(condition.low)), HexText(uint32_t(condition.high)),
            HexText(uint32_t(condition.Replacement())), condition.doNotIncrement != 0};
}

std::optional<PlaneCondition> ReadCondition(const ConditionFields& fields) {
    if (!HasText(fields.low) || !HasText(fields.replacement)) {
        return std::nullopt;
    }
    int32_t low = ParseValue(SkipBlanks(fields.low.c_str()));
    int32_t high = HasText(fields.high) ? ParseValue(SkipBlanks(fields.high.c_str())) : low;
    // The swap must precede the delta, which is measured from the lower bound. Fields 0x20, 0x10
    // and replacement 0x40 give low 0x10, high 0x20 and delta -0x30.
    if (low > high) {
        std::swap(low, high);
    }
    const int32_t replacement = ParseValue(SkipBlanks(fields.replacement.c_str()));
    PlaneCondition condition;
    condition.low = low;
    condition.high = high;
    // Subtracting the delta from low gives the replacement. The unsigned arithmetic wraps for far
    // apart values, where a signed subtraction could overflow.
    condition.delta = int32_t(uint32_t(low) - uint32_t(replacement));
    condition.doNotIncrement = fields.doNotIncrement ? 1 : 0;
    return condition;
}

bool AddCondition(std::vector<PlaneCondition>& conditions, const PlaneCondition& condition) {
    if (int(conditions.size()) >= MAX_CONDITIONS ||
        std::find(conditions.begin(), conditions.end(), condition) != conditions.end()) {
        return false;
    }
    conditions.push_back(condition);
    return true;
}

// Unlike AddCondition, this does not look for an identical entry. The sign is tested before the
// cast, since a negative index would turn into a huge size_t.
void ModifyCondition(std::vector<PlaneCondition>& conditions, int index,
                     const PlaneCondition& condition) {
    if (index >= 0 && size_t(index) < conditions.size()) {
        conditions[size_t(index)] = condition;
    }
}

// Entries behind the removed one move down by one, so the same index then refers to the following
// condition.
void DeleteCondition(std::vector<PlaneCondition>& conditions, int index) {
    if (index >= 0 && size_t(index) < conditions.size()) {
        conditions.erase(conditions.begin() + index);
    }
}

bool AddPlaneCondition(int plane, const PlaneCondition& condition) {
    MapEditor& editor = CurrentEditor();
    return editor.HasPlane(plane) && AddCondition(editor.planeConditions[size_t(plane)], condition);
}

// Plane indices start at 0 but the text counts from 1: planes 0 and 2 appear as "1, 3".
std::string LinksText(int plane) {
    std::string text;
    for (int linked : LinkedPlanes(plane, LINK_SLOTS)) {
        text += (text.empty() ? "" : ", ") + std::to_string(linked + 1);
    }
    return text;
}

void LinkPlanes(const std::vector<int>& planes) {
    MapEditor& editor = CurrentEditor();
    std::vector<int> kept;
    for (int plane : planes) {
        // Stopping at LINK_SLOTS - 1 leaves at least one LINK_END behind the list in every array.
        // The order of the first mentions is kept.
        if (editor.HasPlane(plane) && std::find(kept.begin(), kept.end(), plane) == kept.end() &&
            int(kept.size()) < LINK_SLOTS - 1) {
            kept.push_back(plane);
        }
    }
    // Each plane keeps its history: undoing the group steps back each plane's own edits.
    for (int plane : kept) {
        std::array<uint8_t, LINK_SLOTS>& links = editor.planeLinks[size_t(plane)];
        // Filling first clears entries of a longer earlier list that the copy would not reach.
        // Every plane of the group receives the same list, itself included.
        links.fill(LINK_END);
        std::copy(kept.begin(), kept.end(), links.begin());
    }
}

// Converts the shown numbers back to indices, "1, 3" giving planes 0 and 2, and leaves range and
// repeat checks to LinkPlanes.
void ApplyLinksText(const std::string& text) {
    std::vector<int> planes;
    for (const char* p = SkipBlanks(text.c_str()); *p; p = NextArgument(p)) {
        planes.push_back(ParseValue(p) - 1);
    }
    LinkPlanes(planes);
}

std::string LinkChoiceLine(int plane) {
    return std::to_string(plane + 1) + " = " + PlaneShortName(plane);
}

// Repeats are not checked for here; choosing a plane twice writes its number twice, and LinkPlanes
// drops the second when the text is applied.
std::string AppendLinkNumber(const std::string& text, int plane) {
    return text + (text.empty() ? "" : ", ") + std::to_string(plane + 1);
}

// The filter choice is stored and the view laid out even when the zoom text is ignored.
void ApplyViewPage(const std::string& zoomText, bool bilinear) {
    const double zoom = ParseReal(zoomText.c_str());
    if (zoom > 0) {
        Settings.editor.Zoom = zoom;
    }
    Settings.editor.PreciseZoom = bilinear ? 1 : 0;
    LayoutEditor();
}

// The first character after the blanks must be a digit, so an empty field or "-5" leaves the
// target as it was, and no negative sign reaches ParseValue.
void StoreAlphaText(const std::string& text, int32_t& target) {
    const char* start = SkipBlanks(text.c_str());
    if (*start < '0' || *start > '9') {
        return;
    }
    target = std::min(ParseValue(start), 255);
}

namespace {
// Multiples of 8 let BlocksFormat express every block as a whole number of 8 x 8 tiles.
bool ValidRecutSize(int32_t size) {
    return size >= 8 && size <= 64 && size % 8 == 0;
}
}  // namespace

// Works in two passes over a temporary grid with one entry per 8 x 8 tile: the first expands old
// blocks into tile numbers, the second reads one tile per new block. Everything that can be
// refused or fail to allocate comes before the plane is changed.
bool BlocksFormat(int plane, int32_t newWidth, int32_t newHeight) {
    MapPlane* record = PlaneAt(plane);
    if (!record || record->IsList() || !ValidRecutSize(newWidth) || !ValidRecutSize(newHeight)) {
        return false;
    }
    const int32_t oldColumns = record->format.tileWidth / 8,
                  oldRows = record->format.tileHeight / 8;
    const int32_t newColumns = newWidth / 8, newRows = newHeight / 8;
    // The grid is measured in tiles. A map of 10 x 10 cells with 16 x 16 blocks spans 20 x 20
    // tiles; cut into 24 x 24 blocks it becomes 6 x 6 cells, and the two tiles left over on the
    // right and bottom are dropped.
    const int64_t gridWidth = int64_t(record->widthCells) * oldColumns;
    const int64_t gridHeight = int64_t(record->heightCells) * oldRows;
    const int64_t width = gridWidth / newColumns, height = gridHeight / newRows;
    // A map too small for one new block would lose every cell.
    if (width < 1 || height < 1) {
        return false;
    }
    std::vector<uint32_t> grid, cells;
    try {
        if (uint64_t(gridWidth * gridHeight) * sizeof(uint32_t) > MachineMemoryBytes()) {
            throw std::bad_alloc();
        }
        grid.assign(size_t(gridWidth * gridHeight), 0);
        cells.assign(size_t(width * height), 0);
    } catch (const std::bad_alloc&) {
        ShowMessageBox("Oops...", "Insufficient memory", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    // Asking after the allocations means nobody has to decide about a re-cut that memory would
    // prevent anyway.
    const LayoutHistory history =
        AskLayoutHistory(plane, width * height * int64_t(sizeof(uint32_t)));
    if (history == LayoutHistory::Refused) {
        return false;
    }
    const uint32_t tilesPerOld = uint32_t(oldColumns * oldRows);
    for (int32_t r = 0; r < record->heightCells; ++r) {
        for (int32_t c = 0; c < record->widthCells; ++c) {
            const uint32_t block =
                record->cells[size_t(r) * size_t(record->widthCells) + size_t(c)] +
                uint32_t(record->valueOffset);
            // Cells pointing past the last block leave their tiles at 0. Clamping a negative count
            // to 0 matters because the cast would otherwise turn it into a huge limit.
            if (block >= uint32_t(std::max(record->blockCount, 0))) {
                continue;
            }
            // Tiles are numbered row by row within a block: with 16 x 16 blocks, block 5 covers
            // tiles 20 and 21 above 22 and 23.
            for (int32_t ty = 0; ty < oldRows; ++ty) {
                for (int32_t tx = 0; tx < oldColumns; ++tx) {
                    grid[size_t((int64_t(r) * oldRows + ty) * gridWidth + int64_t(c) * oldColumns +
                                tx)] = block * tilesPerOld + uint32_t(ty * oldColumns + tx);
                }
            }
        }
    }
    const uint32_t tilesPerNew = uint32_t(newColumns * newRows);
    for (int64_t r = 0; r < height; ++r) {
        for (int64_t c = 0; c < width; ++c) {
            // Only the top-left tile of each group decides the new block; the others are not
            // compared. With 32 x 32 blocks of 16 tiles, tile 20 gives block 1.
            cells[size_t(r * width + c)] =
                grid[size_t(r * newRows * gridWidth + c * newColumns)] / tilesPerNew;
        }
    }
    // The old sizes were needed by both passes, so they are replaced only now, together with the
    // cells.
    record->cells = std::move(cells);
    record->widthCells = int32_t(width);
    record->heightCells = int32_t(height);
    // The same tiles are counted in new blocks, rounded down: 100 blocks of 4 tiles become 25
    // blocks of 16. The product is formed in 64 bits.
    record->blockCount = int32_t(int64_t(record->blockCount) * tilesPerOld / tilesPerNew);
    record->format.tileWidth = record->cellWidth = record->minCellWidth = newWidth;
    record->format.tileHeight = record->cellHeight = record->minCellHeight = newHeight;
    // Hex digits need 16 x 16 cells on the active plane, whatever its blocks.
    if (Settings.modehexa.Enabled && plane == CurrentEditor().activePlane) {
        record->cellWidth = record->cellHeight = 16;
    }
    // Comes after every layout field has its new value, with the answer obtained before the
    // change.
    RecordLayoutChange(plane, history);
    return true;
}
