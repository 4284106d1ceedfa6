#include "app/batch_conversion.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/batch_lock.h"
#include "app/batch_writes.h"
#include "app/first_pass_host.h"
#include "app/interrupted_writes.h"
#include "app/startup.h"
#include "base/app_state.h"
#include "base/file_io.h"
#include "base/file_read_log.h"
#include "base/file_version.h"
#include "base/held_files.h"
#include "base/host_transcript.h"
#include "base/interrupts.h"
#include "base/settings.h"
#include "base/write_set.h"
#include "convert/conversion_command.h"
#include "convert/conversion_reuse.h"
#include "project/project_file.h"
#include "project/project_path.h"

namespace {
// What the first pass did, for the decision under the lock.
struct FirstPass {
    // The command did what it was asked, nothing outside the program: its conversion may be taken.
    bool succeeded = false;
    // ... and the project it wrote is the one it loaded, changed: the pass may be kept whole.
    bool whole = false;
    // The project as the pass left it is held (or the file holds it already).
    bool projectHeld = false;
    std::optional<BatchStart> start;
    std::vector<FileRead> reads;
    std::optional<FileVersion> project;  // the project file as it was loaded; none: there was none
    std::vector<ShownItem> shown;
};

// The project path made absolute from the folder the program started in (the first pass enters
// the project's folder, and the lock and the second pass must name the same file).
CommandLineParts WithAbsoluteProject(const CommandLineParts& parts) {
    CommandLineParts absolute = parts;
    std::error_code error;
    if (!parts.projectPath.empty()) {
        std::filesystem::path path = std::filesystem::absolute(parts.projectPath, error);
        if (!error) {
            absolute.projectPath = path.string();
        }
    }
    return absolute;
}

std::optional<FileVersion> ProjectAsRead(const std::vector<FileRead>& reads) {
    const std::string project = ResolvePath(ProjectPath);
    for (const FileRead& read : reads) {
        if (read.path == project) {
            return read.version;
        }
    }
    return std::nullopt;
}

// Whether every read of the project found it as it was loaded.
bool ProjectReadsAgree(const std::vector<FileRead>& reads,
                       const std::optional<FileVersion>& loaded) {
    const std::string project = ResolvePath(ProjectPath);
    for (const FileRead& read : reads) {
        if (read.path == project && (!loaded || read.version != *loaded)) {
            return false;
        }
    }
    return true;
}

FirstPass ConvertWithoutLock(const CommandLineParts& parts, const std::string& command,
                             HeldFiles& held) {
    FirstPass pass;
    FirstPassHost host;
    InstalledHost installed(host);
    HostTranscript shown;
    FileReadLog reads;
    HeldFiles::Holding holding(held);
    StartEngine(parts, LeftSets::Leave);
    // The project as it was loaded (none: there was no file), which every later read of it must
    // find too: a project that another run made meanwhile is not this run's to replace.
    pass.project = ProjectAsRead(reads.reads());
    pass.start = BeginBatch();
    // A set that another run is replacing, or that a stopped run left, is left to the lock: what
    // it changes in the files the pass read is seen there. The project may add statements of its
    // own: the command is looked at again with them.
    if (pass.start && ConversionCommandIsRepeatable(command)) {
        Settings.messages = 0;
        RunConversionCommand(command);
        // A pass that failed is done again under the lock, whose run says why in its own words
        // (the pass's view of the project may be what failed it).
        pass.succeeded = !host.ActedOutside() && ExitStatus() == 0;
        // The project as the run leaves it is held with the other files, to go in place with
        // them when nothing changed meanwhile. When another run has replaced the project file
        // already, the pass cannot be kept whole: its project text would only be thrown away
        // (and another run's tidying would remove it under the lock).
        if (pass.succeeded && VersionOfFile(ResolvePath(ProjectPath)) == pass.project) {
            pass.projectHeld = SaveChangedProject(ProjectPath);
            pass.succeeded = pass.projectHeld;
        }
    }
    // The held files reach the disk together, before the lock is asked for.
    if (int error = 0; pass.succeeded && !held.Sync(error)) {
        pass.succeeded = false;
    }
    pass.reads = reads.reads();
    pass.whole = pass.succeeded && pass.projectHeld && ProjectReadsAgree(pass.reads, pass.project);
    pass.shown = shown.items();
    return pass;
}

// Under the lock: whether the first pass saw the folder as it is now.
bool StillAsSeen(const FirstPass& pass, const HeldFiles& held) {
    return pass.whole && VersionOfFile(ResolvePath(ProjectPath)) == pass.project &&
           ReadsUnchanged(pass.reads) && PendingFilesWhole(held.files()) &&
           PendingFilesReplaceable(held.files());
}

// Puts the first pass's files, the project file last when the pass changed it, in place as the
// one step of the run's set, whose record commits the set. False when that failed (the files are
// as they were then).
bool KeepFirstPass(const FirstPass& pass, HeldFiles& held, int& status) {
    WriteSet files;
    std::vector<PendingFile> written = held.TakeAll();
    files.CommitWithNextReplacement();
    int error = 0;
    std::string failed;
    if (!files.Replace(written, error, failed) || !files.Finish()) {
        files.Undo();
        return false;
    }
    ShowThroughHost(pass.shown);
    status = ExitStatus();
    return true;
}

// The run again under the lock, as a run that held it from the start; the files of the
// conversion it takes from the first pass go in place with the project.
int RunAgain(const CommandLineParts& parts, ConversionReuse& reuse) {
    reuse.SetMode(ConversionReuse::Mode::Reuse);
    // The folder was settled under this lock already.
    StartEngine(parts, LeftSets::Leave);
    std::optional<BatchStart> start = BeginBatch();
    if (!start) {
        return 1;
    }
    WriteSet files;
    RunBatchText(parts.rest);
    return FinishBatch(*start, files, reuse.TakeWaitingFiles());
}
}  // namespace

std::optional<std::string> RepeatableConversion(const std::string& rest) {
    if (ChooseLaunchMode(rest) != LaunchMode::ConversionBatch) {
        return std::nullopt;
    }
    size_t start = rest.find_first_not_of(" \t");
    std::vector<std::string> commands = CutConversionBatch(rest.substr(start));
    if (commands.size() != 1 || !ConversionCommandIsRepeatable(commands.front())) {
        return std::nullopt;
    }
    return commands.front();
}

int RunConversionWithShortLock(const CommandLineParts& given, const std::string& command) {
    const CommandLineParts parts = WithAbsoluteProject(given);
    HeldFiles held;
    ConversionReuse reuse(held);
    FirstPass pass = ConvertWithoutLock(parts, command, held);
    if (InterruptRequested()) {
        WriteSet none;
        return StopInterruptedBatch(none);
    }
    std::optional<BatchFolderLock> lock;
    {
        InterruptibleWaits waits;
        lock.emplace(parts.projectPath);
    }
    if (!lock->Acquired() || InterruptRequested()) {
        WriteSet none;
        return StopInterruptedBatch(none);
    }
    // A set that a run killed meanwhile left half done is settled before anything is compared.
    SettleInterruptedWrites(ProjectPath);
    if (InterruptRequested()) {
        WriteSet none;
        return StopInterruptedBatch(none);
    }
    int status = 1;
    const bool asSeen = pass.start && StillAsSeen(pass, held);
    if (asSeen && KeepFirstPass(pass, held, status)) {
        return status;
    }
    // What is held and announced takes room beside the run under the lock: it goes unless the
    // run may take the pass's conversion.
    if (!pass.succeeded || asSeen) {
        held.Clear();
    }
    return RunAgain(parts, reuse);
}
