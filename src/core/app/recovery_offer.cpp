/*
 * Looks for recovery copies when a project opens and either asks what to do with them or only
 * reports them. Both entry points search afresh and stay silent when nothing is found. The offer
 * keeps one list through both questions, so the copies restored or removed are the ones the person
 * saw named.
 */
#include "app/recovery_offer.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/host.h"
#include "editor/recovery.h"

namespace {
const char kRecoveryTitle[] = "Unsaved changes found";

// Each entry brings its own leading line break, so two copies give "\n  A\n  B" and the caller
// adds no separator.
std::string CopyLines(const std::vector<RecoveryCopy>& copies) {
    std::string lines;
    for (const RecoveryCopy& copy : copies) {
        lines += "\n  " + DescribeRecoveryCopy(copy);
    }
    return lines;
}
}  // namespace

void OfferRecoveryCopies() {
    const std::vector<RecoveryCopy> copies = FindRecoveryCopies();
    if (copies.empty()) {
        return;
    }
    const MsgAnswer answer = ShowMessageBox(
        kRecoveryTitle,
        "The map editor stopped before these changes were saved; recovery copies of them were "
        "kept:\n" +
            CopyLines(copies) + "\n\nRestore them over the element files?",
        MsgButtons::YesNo, MsgIcon::Question);
    // Yes ends here, so the discard question is reached only when nothing was restored.
    if (answer == MsgAnswer::Yes) {
        for (const RecoveryCopy& copy : copies) {
            RestoreRecoveryCopy(copy);
        }
        return;
    }
    const MsgAnswer discard = ShowMessageBox(
        kRecoveryTitle,
        "Discard the recovery copies?\nNo keeps them: they are offered again the next time the "
        "project opens.",
        MsgButtons::YesNo, MsgIcon::Warning, 1);
    if (discard == MsgAnswer::Yes) {
        for (const RecoveryCopy& copy : copies) {
            RemoveRecoveryCopy(copy);
        }
    }
}

void ReportRecoveryCopies() {
    const std::vector<RecoveryCopy> copies = FindRecoveryCopies();
    if (copies.empty()) {
        return;
    }
    std::error_code ec;
    // With the error code a failure does not throw; the folder is then empty in the message.
    const std::string folder = std::filesystem::absolute(kRecoveryFolder, ec).string();
    std::string names;
    for (const RecoveryCopy& copy : copies) {
        // Only later names get the separator: two copies give "A; B".
        names += (names.empty() ? "" : "; ") + DescribeRecoveryCopy(copy);
    }
    ShowMessageBox(kRecoveryTitle,
                   "Recovery copies of unsaved map editor changes exist in " + folder + ": " +
                       names +
                       ". Batch runs never restore them: open the project in the desktop to "
                       "restore or discard them.",
                   MsgButtons::Ok, MsgIcon::Information);
}
