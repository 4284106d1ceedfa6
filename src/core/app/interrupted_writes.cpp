#include "app/interrupted_writes.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "app/batch_lock.h"
#include "base/held_files.h"
#include "base/interrupts.h"
#include "base/write_journal.h"
#include "base/write_recovery.h"

namespace {
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return ec ? folder : absolute.string();
}
}  // namespace

void SettleInterruptedWrites(const std::string& projectPath) {
    if (projectPath.empty()) {
        return;
    }
    std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    std::string folderText = folder.empty() ? std::string(".") : folder.string();
    struct stat info {};
    const bool journal = JournalHoldsSet(folderText);
    // What the first passes of batch runs hold (base/held_files.h): those of killed runs go.
    const bool held =
        ::lstat((std::filesystem::path(folderText) / kHeldFilesFolder).c_str(), &info) == 0;
    if (!journal && !held) {
        return;  // the usual case: every earlier run ended its sets
    }
    // Settling is finished even when the program is asked to end meanwhile.
    InterruptDeferral deferral;
    std::optional<BatchFolderLock> lock;
    if (!BatchFolderLock::HeldHere(projectPath)) {
        lock.emplace(projectPath, [] { return false; });
        if (!lock->Acquired()) {
            return;
        }
    }
    if (journal) {
        ReportSettledSet(SettleJournalIn(folderText), folderText);
    }
    // After the journal: the old files of its set keep second names of the same form as the
    // temporary files beside the targets, until it is settled.
    if (held) {
        RemoveAbandonedHeldFiles(AbsoluteFolder(folderText));
    }
}
