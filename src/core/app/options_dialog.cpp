/*
 * Copies the stored settings into page structs when the options dialog opens and writes them back
 * on OK. The General page keeps its numbers as text, which is parsed and brought into range only
 * by GeneralPageOk, so typing changes no setting. An open map editor holds back two things: the
 * list size and the Models page.
 */
#include "app/options_dialog.h"

#include <algorithm>

#include "base/app_state.h"
#include "base/host.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "convert/conversion_command_state.h"
#include "formats/models.h"

const std::vector<std::string>& MaxMemoryChoices() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> choices{"192 kB", "8 MB",   "32 MB", "64 MB", "128 MB",
                                                  "256 MB", "512 MB", "1 GB",  "Max."};
    return choices;
}

GeneralPage OpenGeneralPage() {
    const SystemSettings& system = Settings.system;
    GeneralPage page;
    page.maxObjects = std::to_string(system.maxObjects);
    page.saveMapsParams = system.saveMapsParams != 0;
    page.saveMapsParamsAuto = system.saveMapsParamsAuto != 0;
    page.model = Models.current;
    page.timing = std::to_string(Settings.editor.Timing);
    // A stored 0 is shown as "Max.", the text GeneralPageOk turns back into 0; both places and the
    // last memory choice must keep the same spelling.
    page.maxMemory = system.MaxMemory == 0 ? "Max." : FormatMemorySize(system.MaxMemory);
    page.autoFormatSelection = system.autoFormatSelection != 0;
    return page;
}

void GeneralPageClicked(GeneralPage& page) {
    if (!page.saveMapsParams) {
        page.saveMapsParamsAuto = false;
    }
}

void GeneralPageOk(const GeneralPage& page) {
    SystemSettings& system = Settings.system;
    int32_t maxObjects = ParseValue(page.maxObjects.c_str());
    // The typed number is compared before it is raised: 1 or 2 passes and is stored as 3, while a
    // value below 1 is dropped without a message.
    if (maxObjects >= 1 && maxObjects != system.maxObjects) {
        // The refusal does not end the function: the old list size stays, and the other values of
        // the page are still stored.
        if (App.EditorOpenFlag) {
            ShowMessageBox("Error",
                           "Impossible to modify the number of elements in a list while the "
                           "editor is open. Please close it.",
                           MsgButtons::Ok, MsgIcon::Error);
        } else {
            system.maxObjects = std::max(maxObjects, 3);
        }
    }
    system.saveMapsParams = page.saveMapsParams;
    // Automatic saving is stored as off whenever its parent box is off, even if GeneralPageClicked
    // was not called for the last click.
    system.saveMapsParamsAuto = page.saveMapsParams && page.saveMapsParamsAuto;
    Settings.editor.Timing = std::clamp(DecimalValue(page.timing), 0, 1000);
    // An index outside the model table, for example after the table became shorter, keeps the
    // current model.
    if (page.model >= 0 && page.model < static_cast<int>(Models.models.size())) {
        Models.current = page.model;
    }
    system.MaxMemory = page.maxMemory == "Max." ? 0 : ParseMemorySize(page.maxMemory.c_str());
    system.autoFormatSelection = page.autoFormatSelection;
}

bool ModelsTabAvailable() {
    if (!App.EditorOpenFlag) {
        return true;
    }
    ShowMessageBox("Error",
                   "Impossible to work on parameters while the editor is open. Please close it "
                   "before.",
                   MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

OptionsPages OpenOptionsPages() {
    OptionsPages pages;
    pages.general = OpenGeneralPage();
    pages.conversion = OpenConversionPage();
    pages.models = OpenModelsTab();
    pages.advanced = OpenAdvancedConversionPage();
    return pages;
}

void OptionsDialogOk(const OptionsPages& pages) {
    // The working copy is confirmed against the model it was taken from, before the General
    // page makes another model current; otherwise choosing a new default model would offer to
    // overwrite that model with the parameters of the old one. An open editor blocks the page.
    if (!App.EditorOpenFlag) {
        ModelsTabConfirm(pages.models);
    }
    GeneralPageOk(pages.general);
    ConversionPageOk(pages.conversion);
    AdvancedConversionOk(pages.advanced);
}
