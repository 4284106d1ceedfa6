// The rules of the editor's "Options" dialog: the grid and transparency settings of its Planes
// page, the zoom of its View page, the working list of its Specimen page, and the "Blocks format"
// re-cut that its Shortcuts page starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/settings.h"

// ---- Planes page ----
struct PlanesPageValues {
    bool grid = false;  // Editor.Grid
    Rgb8 gridColour;    // Editor.GridColor
    // Editor.AlphaGrid, Maps.AlphaForeground, Maps.AlphaGfx, Maps.AlphaHex as typed.
    std::string gridAlpha, foreground, backgrounds, hexa;
};
PlanesPageValues PlanesPageOf();
// A transparency is stored only when its text is a number, cut to 255.
void ApplyPlanesPage(const PlanesPageValues& values);

// ---- View page ----
// "Screen zoom:" as the page shows it ("%f").
std::string ZoomText(double zoom);

// ---- Specimen page ----
// The plane as the page's lists show it: "%i: %s" (number from 1, element name).
std::string SpecimenChoiceLine(int plane);
// "Add": a plane that is open and not yet in the working list, while it holds fewer than
// MAX_SPECIMEN. True when added.
bool AddSpecimenChoice(std::vector<int>& list, int plane);
// OK of the page: the specimen is made again from the list in its order (each plane hidden in
// the main view, the geometry taken from the last one). A list equal to the specimen's leaves
// everything as it is, so a specimen plane shown again since it was added stays shown.
void RebuildSpecimen(const std::vector<int>& planes);

// ---- The whole dialog ----
struct EditorOptionsValues {
    PlanesPageValues planes;
    std::string zoom;
    bool bilinear = false;
    std::vector<int> specimen;
};
EditorOptionsValues EditorOptionsOf();
// OK of the dialog: the Planes, View and Specimen pages (the Shortcuts page acts at once).
void ApplyEditorOptions(const EditorOptionsValues& values);

// ---- Blocks format ----
// The size dialog for "Blocks format": `ask` shows "Tile size setting" and gives the new block
// size when the person confirmed it. The dialog stores what it asks into convert.tilex and
// convert.tiley; those start at the plane's block size so the dialog shows it, and are given
// back their values afterwards (re-cutting a map in the editor does not change the next
// conversion). Then the plane is re-cut (BlocksFormat). False when the plane is not an open
// map, the dialog was cancelled or the re-cut failed.
using AskBlockSize = std::function<bool(int& width, int& height)>;
bool RunBlocksFormat(int plane, const AskBlockSize& ask);
