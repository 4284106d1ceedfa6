#include "app/batch_writes.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/host.h"
#include "base/write_group.h"
#include "base/write_set.h"
#include "project/project_file.h"
#include "project/project_path.h"

namespace {
// A file's name as the set names those it put back: from the project's folder.
std::string NameInProjectFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(ProjectPath).parent_path();
    std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
    return ec ? path : absolute.lexically_relative(folder).string();
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}
}  // namespace

bool SaveProjectWithSet(WriteSet& files, const std::vector<PendingFile>& waiting) {
    // The files that wait go in place with the project, as one step of the set: one record and
    // one sync of the journal. A project the run did not change is not written again.
    WriteGroup group;
    group.Adopt(waiting);
    files.CommitWithNextReplacement();
    if (SaveChangedProject(ProjectPath) && group.Commit() && files.Finish()) {
        return true;
    }
    std::vector<std::string> restored = files.Undo();
    // Those that waited were never put in place: they are as they were too.
    for (const PendingFile& file : waiting) {
        restored.push_back(NameInProjectFolder(file.target));
    }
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
