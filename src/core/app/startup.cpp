#include "app/startup.h"

#include <filesystem>

#include "app/batch_conversion.h"
#include "app/batch_lock.h"
#include "app/batch_writes.h"
#include "app/interrupted_writes.h"
#include "app/program_state.h"
#include "app/recovery_offer.h"
#include "base/app_state.h"
#include "base/file_io.h"
#include "base/host.h"
#include "base/interrupts.h"
#include "base/settings.h"
#include "base/write_group.h"
#include "base/write_set.h"
#include "convert/conversion_command.h"
#include "formats/output_format.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "script/script_runner.h"

namespace {
std::string SkipLeadingBlanks(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// A project whose folder cannot be entered is refused before anything runs: its files would
// otherwise be written into whatever folder the program was started from.
void SayProjectFolderUnusable(const std::string& reason) {
    ShowMessageBox("Error", "Unable to use the project " + ProjectPath + ": " + reason + ".",
                   MsgButtons::Ok, MsgIcon::Error);
}

// Refused before any window opens: "--edit" alone names nothing to edit.
void SayEditNeedsAName() {
    ShowMessageBox("Error",
                   std::string(kEditOption) +
                       " needs the name of a map or list element of the project: "
                       "tessellatrix PROJECT --edit NAME",
                   MsgButtons::Ok, MsgIcon::Error);
}

bool ProjectFileExists() {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(ResolvePath(ProjectPath), ec));
}

}  // namespace

int ExitStatus() {
    bool failed = App.commandFailed || App.projectFailed || ErrorBoxCount() > 0;
    return failed ? 1 : 0;
}

void StartEngine(const CommandLineParts& parts, LeftSets leftSets) {
    ResetProgramState();
    App.ProgramFolder = FindProgramFolder();
    std::string folderProblem;
    bool inFolder = SetProjectPath(parts.projectPath, &folderProblem);
    Settings.project.Script = "script.spt";
    Settings.project.UserHelp = "lisezmoi.htm";
    if (!inFolder) {
        App.projectFailed = true;
        SayProjectFolderUnusable(folderProblem);
        return;
    }
    // A set of files that an earlier run left half written is settled before anything reads it.
    if (leftSets == LeftSets::Settle) {
        SettleInterruptedWrites(ProjectPath);
    }
    // LoadProject says why when it refuses the file.
    if (!LoadProject(ProjectPath)) {
        App.projectFailed = true;
    }
    SetProjectPath(ProjectPath);
}

std::optional<BatchStart> BeginBatch() {
    App.batchMode = true;
    if (App.projectFailed) {
        // A project that exists but could not be read is never saved over.
        return std::nullopt;
    }
    ReportRecoveryCopies();
    BatchStart start{ProjectFileExists()};
    // As the main window does when it opens.
    SelectPendingFormatAndModel();
    return start;
}

void RunBatchText(const std::string& rest) {
    std::string text = SkipLeadingBlanks(rest);
    if (ChooseLaunchMode(text) == LaunchMode::ConversionBatch) {
        // Nobody answers questions on the command line; running the project file's sections
        // turned them on.
        Settings.messages = 0;
        for (const std::string& command : CutConversionBatch(text)) {
            if (InterruptRequested()) {
                break;
            }
            RunConversionCommand(command);
        }
    } else {
        RunScript(nullptr, std::nullopt, text);
    }
}

int FinishBatch(const BatchStart& start, WriteSet& files, const std::vector<PendingFile>& waiting) {
    if (InterruptRequested()) {
        return StopInterruptedBatch(files);
    }
    // A failed run that added nothing leaves no new project behind for the next make to find.
    if (!start.projectExisted && ExitStatus() != 0 && Project.count() == 0) {
        WriteGroup group;
        group.Adopt(waiting);
        group.Commit();
        files.Finish();
        return 1;
    }
    if (!SaveProjectWithSet(files, waiting)) {
        App.projectFailed = true;
    }
    return ExitStatus();
}

int RunBatch(const std::string& rest) {
    std::optional<BatchStart> start = BeginBatch();
    if (!start) {
        return 1;
    }
    // Every file the run writes, and the project file last, replace the old ones as one set.
    WriteSet files;
    RunBatchText(rest);
    return FinishBatch(*start, files);
}

int RunProgram(const std::vector<std::string>& words, const InteractiveEntry& interactive) {
    InstallInterruptHandlers();
    CommandLineParts parts = CommandLineFromArguments(words);
    if (parts.edit && parts.editElement.empty()) {
        SayEditNeedsAName();
        return 1;
    }
    if (ChooseLaunchMode(parts.rest) == LaunchMode::Interactive) {
        // The desktop starts the engine itself, once its busy window shows that the project is
        // loading (StartDesktopSession).
        if (interactive) {
            return interactive();
        }
        StartEngine(parts);
        return 0;
    }
    // A single conversion converts first and takes the lock only to put its files in place.
    if (std::optional<std::string> command = RepeatableConversion(parts.rest)) {
        return RunConversionWithShortLock(parts, *command);
    }
    BatchFolderLock lock(parts.projectPath);
    StartEngine(parts);
    return RunBatch(parts.rest);
}
