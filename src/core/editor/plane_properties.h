// The rules of the plane properties and editor options dialogs, as functions the dialogs call
// with the texts of their fields: display and parallax, snap spacing, size, value offset,
// display mask, display conditions, links and the re-cut of a map into blocks of another size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor.h"

// ---- General page ----
struct GeneralPageValues {
    bool visible = true;
    bool doNotReopen = false;
    std::string speedX, speedY;      // percent, "100" for a rate of 1.0
    std::string spacingX, spacingY;  // snap spacing in pixels
};
// A rate as the page shows it: rate x 100 with "%f%%", cut to 3 decimals, without trailing zeros
// or point ("100%").
std::string RatePercentText(double rate);
GeneralPageValues GeneralPageOf(int plane);
// OK of the page. A speed of 0 or below is ignored (a plane cannot scroll backwards), and so is a
// speed left as the page showed it (its text is cut to 3 decimals, the rate is kept exact); a
// speed above 100% asks (once for both directions) whether every plane's rate should be divided by
// it instead, this plane taking 100%. False when the answer is No: the dialog stays open and
// nothing of the speeds is kept.
bool ApplyGeneralPage(int plane, const GeneralPageValues& values);

// ---- Properties page ----
struct PropertiesPageValues {
    std::string width, height;  // cells, decimal
    std::string offset;         // "Reference tile number"
    std::string mask;           // "Display tile mask", shown as "0x%x"
};
PropertiesPageValues PropertiesPageOf(int plane);
// OK of the page: a non-zero mask, a changed offset below the block count (else the message and
// the offset is not applied), a changed size of at least 1 x 1, kept in the undo history (undo
// brings back the old size and cells; AskLayoutHistory, editor_undo.h). False when the person
// declined a resize that the history cannot hold: nothing of the page is stored.
bool ApplyPropertiesPage(int plane, const PropertiesPageValues& values);
// New cells of width x height, the overlapping top-left part copied and the rest 0. False
// after "Unable to allocate so much memory. The dimensions are probably too big." (title
// "Argh!"): nothing changes.
bool ResizePlane(int plane, int32_t width, int32_t height);

// ---- The whole dialog ----
// "Properties of plane %s" with the plane's element name.
std::string PlanePropertiesTitle(int plane);
struct PlanePropertiesValues {
    GeneralPageValues general;
    PropertiesPageValues properties;
    bool gbaBits = false;                    // Advanced page
    std::vector<PlaneCondition> conditions;  // Conditions page's working copy
};
PlanePropertiesValues PlanePropertiesOf(int plane);
// OK of the dialog: the pages in order, General first; false when General refused, or when the
// person declined a resize that the history cannot hold (asked before any page is stored): the
// dialog stays open and nothing is stored. Then the view is laid out again for a new size and the
// bits window is rebuilt from the tables the Bits page updated.
bool ApplyPlaneProperties(int plane, const PlanePropertiesValues& values);

// ---- Conditions page ----
// "%x-%x -> %x %s" with "(exact)" for a condition that does not increment.
std::string ConditionLine(const PlaneCondition& condition);
struct ConditionFields {
    std::string low, high, replacement;  // "0x%x"
    bool doNotIncrement = false;
};
ConditionFields ConditionFieldsOf(const PlaneCondition& condition);
// Reads the fields (script value syntax): low and replacement are required, an empty high is the
// low, and the bounds are put in order.
std::optional<PlaneCondition> ReadCondition(const ConditionFields& fields);
// "Add": not when an identical condition exists or MAX_CONDITIONS are there. True when added.
bool AddCondition(std::vector<PlaneCondition>& conditions, const PlaneCondition& condition);
// "Modify" replaces condition `index`, "Delete" removes it; nothing for an index not in the list.
void ModifyCondition(std::vector<PlaneCondition>& conditions, int index,
                     const PlaneCondition& condition);
void DeleteCondition(std::vector<PlaneCondition>& conditions, int index);
// The same on a plane's own list (Maps.AddCondition).
bool AddPlaneCondition(int plane, const PlaneCondition& condition);

// ---- Links ----
// The link list of `plane` as the Links dialog starts it: numbers from 1 joined by ", ".
std::string LinksText(int plane);
// maps.link and the Links dialog's OK: planes outside the open ones and repeats are dropped (at
// most LINK_SLOTS - 1 kept); each listed plane gets the list and keeps its undo history (undo
// and redo then step each plane of the group through its own snapshots). Nothing happens
// without a valid plane.
void LinkPlanes(const std::vector<int>& planes);
// The dialog's text: numbers from 1 separated as script arguments.
void ApplyLinksText(const std::string& text);
// The dialog's list of planes: "%i = %s" (number from 1, element name).
std::string LinkChoiceLine(int plane);
// Choosing plane `plane` in the dialog's list appends its number (from 1) to the text.
std::string AppendLinkNumber(const std::string& text, int plane);

// ---- Options pages ----
// Planes page: a field that is a number is stored, cut to 255.
void StoreAlphaText(const std::string& text, int32_t& target);
// View page: a zoom above 0 is stored (the text read as a decimal number), then the view is
// laid out again.
void ApplyViewPage(const std::string& zoomText, bool bilinear);

// ---- Blocks format ----
// Re-cuts a map plane into blocks of newWidth x newHeight pixels (8 to 64, multiples of 8): each
// old block becomes its 8 x 8 tiles, which are then grouped into the new blocks; in hex mode the
// active plane keeps its 16 x 16 cells. False when the
// plane is not a map, a size is invalid, the map is smaller than one new block, or memory ran
// out ("Insufficient memory", title "Oops...", the plane unchanged), or when the person declined
// a re-cut that the undo history cannot hold (AskLayoutHistory). The re-cut is kept in the
// history: undo gives back the old blocks, size and cells.
bool BlocksFormat(int plane, int32_t newWidth, int32_t newHeight);
