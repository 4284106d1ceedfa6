// The rules of the options dialog: its "General" page, the refusal of the "Models" page while
// the map editor is open, and the frame's OK, which hands every page its OK in page order. The
// conversion pages are convert/conversion_options.h, the Models page formats/models_tab.h.
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_options.h"
#include "formats/models_tab.h"

// "192 kB", "8 MB", "32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1 GB", "Max.".
const std::vector<std::string>& MaxMemoryChoices();

struct GeneralPage {
    std::string maxObjects;
    bool saveMapsParams = true;
    bool saveMapsParamsAuto = false;  // enabled only while saveMapsParams is on
    int model = 0;                    // index in the model table
    std::string timing;
    std::string maxMemory;  // the combo's text: a choice or what was typed
    bool autoFormatSelection = true;
};

GeneralPage OpenGeneralPage();
// A click on "Save map parameters": unchecking it also unchecks "Automatic saving".
void GeneralPageClicked(GeneralPage& page);
// OK: the list size (at least 1 and changed; refused while the editor is open with "Impossible
// to modify the number of elements in a list while the editor is open. Please close it.",
// raised to 3), the two boxes, the editor timing (0 to 1000), the current model, the preview
// memory ("Max." is 0) and the automatic format selection.
void GeneralPageOk(const GeneralPage& page);

// Selecting the "Models" tab: false, after "Impossible to work on parameters while the editor
// is open. Please close it before." (titled "Error"), while the map editor is open.
bool ModelsTabAvailable();

// Everything the dialog edits, as its pages hold it.
struct OptionsPages {
    GeneralPage general;
    ConversionPage conversion;
    ModelsTab models;
    AdvancedConversionPage advanced;
};
OptionsPages OpenOptionsPages();
// The frame's OK: the Models page's working copy is confirmed (against the model it came
// from), then General, Conversion and the advanced page store their values.
void OptionsDialogOk(const OptionsPages& pages);
