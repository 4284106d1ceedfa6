#include "convert/conversion_commands.h"

#include "app/app_state.h"
#include "host.h"

// Interim: the converters arrive with their own change; until then every command fails clearly.
bool RunConversionCommand(const std::string& command) {
    if (command.empty()) {
        return true;
    }
    ShowMessageBox("Error", "Conversion commands are not available yet: " + command, MsgButtons::Ok,
                   MsgIcon::Error);
    App.commandFailed = true;
    return false;
}
