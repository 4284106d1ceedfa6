#include "app/interrupted_writes.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "app/batch_lock.h"
#include "base/interrupts.h"
#include "base/write_journal.h"
#include "base/write_recovery.h"

void SettleInterruptedWrites(const std::string& projectPath) {
    if (projectPath.empty()) {
        return;
    }
    std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    std::string folderText = folder.empty() ? std::string(".") : folder.string();
    struct stat info {};
    if (::lstat(WriteJournalPath(folderText).c_str(), &info) != 0) {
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
    ReportSettledSet(SettleJournalIn(folderText), folderText);
}
