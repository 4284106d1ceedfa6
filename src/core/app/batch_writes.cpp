#include "app/batch_writes.h"

#include <string>
#include <vector>

#include "base/host.h"
#include "base/write_set.h"
#include "project/project_file.h"
#include "project/project_path.h"

namespace {
std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}
}  // namespace

bool SaveProjectWithSet(WriteSet& files) {
    files.CommitWithNextReplacement();
    if (SaveProject(ProjectPath) && files.Finish()) {
        return true;
    }
    std::vector<std::string> restored = files.Undo();
    if (!restored.empty()) {
        ShowMessageBox("Error",
                       "The files this run wrote are back as they were, since the project could "
                       "not record them: " +
                           JoinedNames(restored) + ".",
                       MsgButtons::Ok, MsgIcon::Error);
    }
    return false;
}

int StopInterruptedBatch(WriteSet& files) {
    std::vector<std::string> restored = files.Undo();
    ShowMessageBox("Stopped",
                   restored.empty()
                       ? std::string("The run was stopped before it replaced any file.")
                       : "The run was stopped; the files it wrote are back as they were: " +
                             JoinedNames(restored) + ".",
                   MsgButtons::Ok, MsgIcon::Information);
    return 1;
}
