#include "app/program_state.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "convert/image_loading.h"
#include "convert/work_bitmap.h"
#include "formats/output_format.h"
#include "formats/platform.h"
#include "host.h"

void ResetProgramState() {
    App = AppState{};
    ResetSettings();
    ClearErrorBoxCount();
    // Each subsystem restores its own tables here, in the order start-up sets them up.
    ResetPlatforms();
    StartPlatforms();
    ResetFormats();
    ResetWorkBitmaps();
    ResetImageLoading();
}
