#include "app/startup.h"

#include "app/batch_lock.h"
#include "app/program_state.h"
#include "base/app_state.h"
#include "base/host.h"
#include "base/settings.h"
#include "convert/conversion_command.h"
#include "formats/output_format.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "script/script_runner.h"

namespace {
std::string SkipLeadingBlanks(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

int ExitStatus() {
    bool failed = App.commandFailed || App.projectFailed || ErrorBoxCount() > 0;
    return failed ? 1 : 0;
}
}  // namespace

void StartEngine(const CommandLineParts& parts) {
    ResetProgramState();
    App.ProgramFolder = FindProgramFolder();
    SetProjectPath(parts.projectPath);
    Settings.project.Script = "script.spt";
    Settings.project.UserHelp = "lisezmoi.htm";
    if (!LoadProject(ProjectPath)) {
        App.projectFailed = true;
    }
    SetProjectPath(ProjectPath);
}

int RunBatch(const std::string& rest) {
    App.batchMode = true;
    std::string text = SkipLeadingBlanks(rest);
    if (App.projectFailed) {
        // A project that exists but could not be read is never saved over.
        return 1;
    }
    // As the main window does when it opens.
    SelectPendingFormatAndModel();
    if (ChooseLaunchMode(text) == LaunchMode::ConversionBatch) {
        // Nobody answers questions on the command line; running the project file's sections
        // turned them on.
        Settings.messages = 0;
        for (const std::string& command : CutConversionBatch(text)) {
            RunConversionCommand(command);
        }
    } else {
        RunScript(nullptr, std::nullopt, text);
    }
    if (!SaveProject(ProjectPath)) {
        App.projectFailed = true;
    }
    return ExitStatus();
}

int RunProgram(const std::vector<std::string>& words, const InteractiveEntry& interactive) {
    CommandLineParts parts = CommandLineFromArguments(words);
    if (ChooseLaunchMode(parts.rest) == LaunchMode::Interactive) {
        StartEngine(parts);
        return interactive ? interactive() : 0;
    }
    BatchFolderLock lock(parts.projectPath);
    StartEngine(parts);
    return RunBatch(parts.rest);
}
