/*
 * Turns the current editor state into script statements by appending text to one string, and
 * writes that string to the companion script of the opened element. The text runs from the planes
 * marked for reopening through transparency, bit names, settings and windows to the plane links,
 * and closes with End. The helpers only read the editor and the settings, and many of them leave
 * out a value that equals its default, so a short script means a state close to the defaults.
 * Plane indexes count from 0 in memory and from 1 in the text.
 */
#include "editor/session_script.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "editor/bit_names.h"
#include "editor/budget_panel_state.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/hex_mode.h"
#include "editor/text_format.h"
#include "project/elements.h"

namespace {
// Lower-case digits without a prefix; callers add "0x" themselves. A 32-bit value needs at most
// eight digits and the terminator, so 16 bytes are enough.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string Number(int64_t value) {
    return std::to_string(value);
}

// Maps.Add comes first, since the statements after it address the plane as Maps[k]. Visibility,
// scroll rate and grid are written only when they differ from visible, 1.0 and the format's tile
// size; EmulGBA is written whatever its value.
void PlaneLines(std::string& out, int plane) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& record = editor.planes[size_t(plane)];
    const std::string k = Number(plane + 1);
    const int element = editor.planeElement[size_t(plane)];
    // A plane whose element index is outside the project gets an empty name instead of reading
    // past the project's elements.
    const std::string name = element >= 0 && element < Project.count() ? Project[element].name : "";
    out += "    Maps.Add \"" + name + "\", " + k + "\n";
    if (!editor.visibleFlag[size_t(plane)]) {
        out += "    Maps[" + k + "].Visible = false\n";
    }
    if (record.scrollRateX != 1.0 || record.scrollRateY != 1.0) {
        out += "    Maps[" + k + "].ScrollRate " + FormatFixed(record.scrollRateX, 6) + ", " +
               FormatFixed(record.scrollRateY, 6) + "\n";
    }
    if (const GridSize grid = GridOutsideHexMode(plane);
        grid.width != record.format.tileWidth || grid.height != record.format.tileHeight) {
        out += "    Maps[" + k + "].Grid " + Number(grid.width) + ", " + Number(grid.height) + "\n";
    }
    // One statement per condition, in the stored order. With low 0x10, high 0x1f and replacement
    // 0x20 the line ends in "0x10,0x1f 0x20", and a trailing "=" is added when doNotIncrement is
    // set. The casts make a negative value print as its 32-bit pattern, -1 as ffffffff.
    for (const PlaneCondition& condition : editor.planeConditions[size_t(plane)]) {
        out += "    Maps[" + k + "].AddCondition 0x" + Hex(uint32_t(condition.low)) + ",0x" +
               Hex(uint32_t(condition.high)) + " 0x" + Hex(uint32_t(condition.Replacement())) +
               (condition.doNotIncrement ? "=" : "") + "\n";
    }
    out += "    Maps[" + k + "].EmulGBA = " + BoolText(record.gbaBits) + "\n";
}

// Writes nothing until the bits have been set up. After that only names and listed flags that
// differ from their defaults are written, so bits left alone take no lines.
void BitsLines(std::string& out) {
    const MapEditor& editor = CurrentEditor();
    if (!editor.bits.setUp) {
        return;
    }
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        const std::string k = Number(plane + 1);
        for (int bit = 0; bit < BIT_COUNT; ++bit) {
            const std::string& name = editor.bits.names[size_t(plane)][size_t(bit)];
            if (name != DefaultBitName(bit)) {
                out += "    Bits[" + k + "].BitText " + Number(bit) + ",\"" + name + "\"\n";
            }
        }
        for (int bit = 0; bit < BIT_COUNT; ++bit) {
            const bool listed = editor.bits.listed[size_t(plane)][size_t(bit)] != 0;
            if (listed != DefaultBitListed(bit)) {
                out += "    Bits[" + k + "].BitEnabled = " + Number(bit) + "," + BoolText(listed) +
                       "\n";
            }
        }
    }
    // Only a window that was open comes back at the next opening.
    if (editor.bits.visible) {
        out += "    Bits.Show\n";
    }
}

// The hex mode switches, the grid switch and the zoom are always written. The colour and alpha
// values appear only when they differ from the literals tested here: AlphaGrid 96 gives no line,
// 100 gives "Editor.AlphaGrid = 100". These literals must stay equal to the defaults a reader of
// the script starts from, or an omitted value comes back different.
void SettingsLines(std::string& out) {
    const SettingsValues& s = Settings;
    out += std::string("    ModeHexa.Enabled = ") + BoolText(s.modehexa.Enabled) + "\n";
    out += std::string("    ModeHexa.ActiveMap = ") + BoolText(s.modehexa.ActiveMap) + "\n";
    out += std::string("    ModeHexa.FillZeros = ") + BoolText(s.modehexa.FillZeros) + "\n";
    out += std::string("    Editor.Grid = ") + BoolText(s.editor.Grid) + "\n";
    const Rgb8& grid = s.editor.GridColor;
    if (!(grid == Rgb8{64, 64, 64})) {
        out += "    Editor.GridColor = RGB(" + Number(grid.red) + "," + Number(grid.green) + "," +
               Number(grid.blue) + ")\n";
    }
    if (s.editor.AlphaGrid != 96) {
        out += "    Editor.AlphaGrid = " + Number(s.editor.AlphaGrid) + "\n";
    }
    if (s.maps.AlphaForeground != 160) {
        out += "    Maps.AlphaForeground = " + Number(s.maps.AlphaForeground) + "\n";
    }
    if (s.maps.AlphaGfx != 128) {
        out += "    Maps.AlphaGfx = " + Number(s.maps.AlphaGfx) + "\n";
    }
    if (s.maps.AlphaHex != 96) {
        out += "    Maps.AlphaHex = " + Number(s.maps.AlphaHex) + "\n";
    }
    // Always written: the zoom outlives the editor (it reopens at the zoom it closed at), so
    // a map closed at 1.0 says so rather than take the zoom another map was closed at.
    out += "    Editor.Zoom = " + FormatFixed(s.editor.Zoom, 2) + "\n";
    if (s.editor.PreciseZoom) {
        out += "    Editor.PreciseZoom = true\n";
    }
}

// A window that never reported a size has no geometry to restore: a Move of it would only
// place a window of nothing at the desktop's corner.
bool RealGeometry(int32_t width, int32_t height) {
    return width > 0 && height > 0;
}

void WindowLines(std::string& out) {
    const MapEditor& editor = CurrentEditor();
    for (int plane : editor.specimen.planes) {
        out += "    Specimen.AddMap " + Number(plane + 1) + "\n";
    }
    const WindowGeometry& window = editor.window.geometry;
    if (RealGeometry(window.width, window.height)) {
        out += "    Editor.Move " + Number(window.width) + ", " + Number(window.height) + ", " +
               Number(window.left) + ", " + Number(window.top) + ", " + BoolText(window.maximised) +
               "\n";
    }
    const SpecimenState& specimen = editor.specimen;
    // A specimen window that exists but is hidden still gets its Move and Show lines, so its
    // geometry is kept along with its hidden state.
    if (specimen.exists) {
        if (RealGeometry(specimen.width, specimen.height)) {
            out += "    Specimen.Move " + Number(specimen.width) + ", " + Number(specimen.height) +
                   ", " + Number(specimen.left) + ", " + Number(specimen.top) + "\n";
        }
        out += std::string("    Specimen.Show ") + BoolText(specimen.shown) + "\n";
    }
    // Without a reported position, left and top say nothing about where the window is, so no Move
    // is written.
    if (editor.bits.visible && editor.bits.positionReported) {
        out += "    Bits.Move " + Number(editor.bits.left) + ", " + Number(editor.bits.top) + "\n";
    }
    out += BudgetPanelSessionLines();
}

// Writes each distinct group of linked planes once. If planes 0 and 2 both hold the list 0, 2, the
// first gives "Fonds.Link 1, 3" and the second is skipped as already written.
void LinkLines(std::string& out) {
    const MapEditor& editor = CurrentEditor();
    std::vector<std::vector<int>> written;
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        std::vector<int> list;
        // The entries after LINK_END are not part of the list, so reading stops there.
        for (uint8_t link : editor.planeLinks[size_t(plane)]) {
            if (link == LINK_END) {
                break;
            }
            list.push_back(link);
        }
        // A list of fewer than two planes links nothing. Lists are compared element by element, so
        // the same planes in another order count as a different group.
        if (list.size() < 2 || std::find(written.begin(), written.end(), list) != written.end()) {
            continue;
        }
        out += "    Fonds.Link ";
        for (size_t i = 0; i < list.size(); ++i) {
            out += Number(list[i] + 1) + (i + 1 < list.size() ? ", " : "\n");
        }
        written.push_back(std::move(list));
    }
}
}  // namespace

std::string SessionScriptText() {
    const MapEditor& editor = CurrentEditor();
    std::string out;
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        if (editor.reopenFlag[size_t(plane)]) {
            PlaneLines(out, plane);
        }
    }
    out += std::string("    Maps.Transparency = ") + BoolText(Settings.maps.Transparency) + "\n";
    BitsLines(out);
    SettingsLines(out);
    WindowLines(out);
    LinkLines(out);
    out += "    End\n\n\n\n";
    return out;
}

// Having nothing to write, because saving is off or no valid element is opened, counts as success;
// false is kept for a failed write.
bool WriteSessionScript() {
    const MapEditor& editor = CurrentEditor();
    if (!Settings.system.saveMapsParams || editor.openedElement < 0 ||
        editor.openedElement >= Project.count()) {
        return true;
    }
    const std::string path = ElementScriptName(Project[editor.openedElement].file);
    return WriteFileSafely(path, TextForFile(SessionScriptText()));
}
