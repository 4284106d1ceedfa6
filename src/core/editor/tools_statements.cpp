// Script statements of the editing tools' windows: Specimen.Show, Specimen.AddMap,
// Specimen.Move, Bits.Show, Bits.BitText, Bits.BitEnabled, Bits.Move and ModeHexa.Enabled
// (which switches hex mode as Ctrl+H does). Plane numbers written in an argument are 1-based;
// the statement's index (bits[2]) arrives 0-based in ScriptState.currentIndex.
#include <optional>
#include <string>

#include "base/text_values.h"
#include "editor/bits_display.h"
#include "editor/editor.h"
#include "editor/hex_mode.h"
#include "editor/specimen.h"
#include "editor/window_placement.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "script/script_state.h"

namespace {
void SpecimenShow(const char* arguments) {
    CurrentEditor().specimen.shown = ParseValue(SkipBlanks(arguments)) != 0;
}

void SpecimenAddMap(const char* arguments) {
    // The script's plane 1 is plane 0 here. The number is passed on without a range check.
    AddSpecimenPlane(ParseValue(SkipBlanks(arguments)) - 1);
}

void SpecimenMove(const char* arguments) {
    if (std::optional<WindowGeometry> asked = ReadWindowGeometry(arguments, false)) {
        // Only the request is stored here; when no geometry could be read, the earlier request
        // stays as it was.
        CurrentEditor().specimen.requested = *asked;
    }
}

// The argument is ignored, so this statement can open the window but not close it, unlike
// Specimen.Show, where 0 hides. With the window already visible it does nothing.
void BitsShow(const char* /*arguments*/) {
    BitsState& bits = CurrentEditor().bits;
    if (!bits.visible) {
        ShowBitsWindow();
    }
}

// Called after each change to the bit tables. It raises two separate flags, one in the editor's
// bits state and one in the script state, so a new statement that edits these tables should go
// through it as well.
void MarkBitsChanged() {
    CurrentEditor().bits.needsRefresh = true;
    ScriptState.bitsRefreshPending = true;
}

// The plane and bit a bits statement names, after its checks and messages.
std::optional<std::pair<size_t, size_t>> NamedBit(const char* arguments, const char* planeMessage,
                                                  const char* rangeMessage) {
    // The plane comes from the statement's index and is checked before the bit, so a statement
    // with both wrong reports only the plane. A returned pair is within both limits, which lets
    // the callers index the tables with it directly.
    int32_t plane = ScriptState.currentIndex;
    if (plane < 0 || plane >= MAX_PLANES) {
        ShowScriptError(planeMessage);
        return std::nullopt;
    }
    // Unlike plane numbers written as arguments, the bit counts from 0 and is used as written, up
    // to BIT_COUNT - 1.
    int32_t bit = ParseValue(SkipBlanks(arguments));
    if (bit < 0 || bit >= BIT_COUNT) {
        ShowScriptError(rangeMessage);
        return std::nullopt;
    }
    return std::make_pair(size_t(plane), size_t(bit));
}

void BitsBitText(const char* arguments) {
    auto named = NamedBit(arguments, "Bits renaming: Please specify a plane (Bits[0].BitEnabled).",
                          "Bits renaming: the specified bit number is out of range (0 to 31).");
    if (!named) {
        return;
    }
    // NamedBit read the bit number without moving this function's pointer, so the first argument
    // has to be stepped over again to reach the text.
    const char* position = NextArgument(SkipBlanks(arguments));
    std::optional<std::string> text = TakeQuoted(position);
    // A missing quoted text, or one of BIT_NAME_MAX characters or more, ends the statement without
    // a message. The text is not shortened to fit, and the bit keeps its former name.
    if (!text || text->size() >= BIT_NAME_MAX) {
        return;
    }
    // Comes before the tables are indexed, and only once the arguments have passed, so a rejected
    // statement leaves the tables and the refresh flags alone.
    EnsureBitTables();
    CurrentEditor().bits.names[named->first][named->second] = *text;
    MarkBitsChanged();
}

void BitsBitEnabled(const char* arguments) {
    auto named = NamedBit(arguments, "Bits enabling: Please specify a plane (Bits[0].BitEnabled).",
                          "Bit enabling: the specified bit number is out of range (0 \xE0 31).");
    if (!named) {
        return;
    }
    int32_t value = ParseValue(NextArgument(SkipBlanks(arguments)));
    EnsureBitTables();
    // The number is stored as a byte and not reduced to 0 or 1: an argument of 5 is kept as 5.
    CurrentEditor().bits.listed[named->first][named->second] = static_cast<uint8_t>(value);
    MarkBitsChanged();
}

// The bits window's position counts as on a monitor when a 100 x 50 rectangle there touches one.
void BitsMove(const char* arguments) {
    // Only a position is asked for, with 100 and 50 given as the size; Specimen.Move reads its
    // arguments through ReadWindowGeometry instead.
    if (std::optional<WindowGeometry> asked = ReadWindowPosition(arguments, 100, 50)) {
        CurrentEditor().bits.requested = *asked;
    }
}

void HexEnabled(const char* arguments) {
    // Sets the state the argument asks for and does not toggle it, so repeating the statement with
    // the same value asks for the same mode again.
    SetHexMode(ParseValue(SkipBlanks(arguments)) != 0);
}

// Each handler is registered under two names, here "affiche" and "show" for SpecimenShow, so a
// change to a handler reaches scripts written with either. A new statement needs an entry for both
// names to keep the two sets equal.
const ScriptRegistration kSpecimenStatements("specimen",
                                             {
                                                 HandlerProperty("affiche", SpecimenShow),
                                                 HandlerProperty("ajoutemap", SpecimenAddMap),
                                                 HandlerProperty("deplace", SpecimenMove),
                                                 HandlerProperty("show", SpecimenShow),
                                                 HandlerProperty("addmap", SpecimenAddMap),
                                                 HandlerProperty("move", SpecimenMove),
                                             });

// The index in brackets is not part of these names; handlers that need it read
// ScriptState.currentIndex, as NamedBit does.
const ScriptRegistration kBitsStatements("bits", {
                                                     HandlerProperty("affiche", BitsShow),
                                                     HandlerProperty("textebit", BitsBitText),
                                                     HandlerProperty("bitactif", BitsBitEnabled),
                                                     HandlerProperty("deplace", BitsMove),
                                                     HandlerProperty("show", BitsShow),
                                                     HandlerProperty("bittext", BitsBitText),
                                                     HandlerProperty("bitenabled", BitsBitEnabled),
                                                     HandlerProperty("move", BitsMove),
                                                 });

const ScriptRegistration kHexStatements("modehexa", {
                                                        HandlerProperty("actif", HexEnabled),
                                                        HandlerProperty("enabled", HexEnabled),
                                                    });
}  // namespace
