/*
 * Returns process-wide state to its start values: a fresh AppState first, then one reset call per
 * subsystem. StartEngine runs it before setting the program folder, project path and script
 * settings, because values set earlier would be wiped here.
 */
#include "app/program_state.h"

#include "app/edit_at_start.h"
#include "app/outside_changes.h"
#include "app/window_commands.h"
#include "base/app_state.h"
#include "base/host.h"
#include "base/settings.h"
#include "convert/colour_tables.h"
#include "drawing/work_bitmap.h"
#include "editor/budget_panel_state.h"
#include "editor/editor.h"
#include "editor/hex_mode.h"
#include "editor/recovery.h"
#include "formats/element_files.h"
#include "formats/models.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "script/script_reset.h"

void ResetProgramState() {
    App = AppState{};
    ResetSettings();
    // ExitStatus returns 1 for any count above zero, so boxes shown before this reset must not
    // carry over.
    ClearErrorBoxCount();
    ResetElements();
    ResetProjectFile();
    ResetScriptLanguage();
    // Each subsystem restores its own tables here, in the order start-up sets them up.
    ResetPlatforms();
    StartPlatforms();
    ResetColourTables();
    ResetModels();
    ResetFormats();
    ResetCData();
    ResetElementFiles();
    ResetWorkBitmaps();
    ResetEditor();
    ResetBudgetPanel();
    ForgetHexModeGrids();
    ResetRecovery();
    ResetWindowCommands();
    ResetEditAtStart();
    StopFollowingProject();
}
