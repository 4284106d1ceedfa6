// Files of the open project changed by another run of the program (a batch conversion started by
// make while the desktop is open). Each file is known by its stamp (modification time, size and
// file number) as this program last read or wrote it; a file whose stamp differs was changed by
// someone else. Then: when nothing here holds unsaved changes of it, it is read again quietly;
// when something does (the project table, a modified plane of that element in the editor), the
// person is asked whether to read it again and lose the changes made here or to keep them and
// save over it. A save never replaces a file changed outside without that question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t fileNumber = 0;  // a file replaced by a rename is another file
    bool operator==(const FileStamp&) const = default;
};

// The file's stamp now (after the Windows path rules).
FileStamp StampOf(const std::string& path);

// Starts following the open project (after it was loaded): the desktop's writes take the
// project folder's lock, waiting for a batch run that holds it while the window keeps painting
// (the person may stop the wait; the write then fails with its message and nothing is written),
// and the project file and element files are remembered as they are now.
void FollowProject();
// Ends it: no lock, nothing remembered.
void StopFollowingProject();
// When a save was refused because the person chose to read the file again, the window is asked
// through this to look at the files soon (the file itself has not changed again). Ended by
// StopFollowingProject.
void SetLookAgainRequest(std::function<void()> request);
// Remembers the file as it is now on disk (this program has just read it).
void RememberFile(const std::string& path);

// The files to watch: the project file and every element's file (absolute paths).
std::vector<std::string> FollowedFiles();

struct OutsideChanges {
    bool project = false;
    std::vector<int> elements;  // project indices whose file changed
    bool Any() const { return project || !elements.empty(); }
};
// The followed files whose stamp differs from the remembered one. A file is counted once per
// change: an element file that changed again is found again.
OutsideChanges FindOutsideChanges();

// The project file changed on disk. Without unsaved changes here, the project is loaded again;
// with them, the person is asked ("Question", Yes / No): Yes loads it again and drops the changes
// made here; No keeps them and adds the elements the other run added, so that the next save
// loses neither side's elements. After No, later runs' elements are added the same way without
// asking again, until the project is saved or loaded (a make run converts many files). While the
// map editor is open the table cannot be replaced (its planes name its records): the reload waits
// for the editor to close.
enum class ProjectOutcome { Reloaded, Kept, Waiting };
ProjectOutcome HandleProjectChangedOutside();
// An element's file changed on disk. A plane showing it without unsaved edits is read again; a
// modified one asks ("Question", Yes / No): Yes reads it again, No keeps the edits (saving them
// replaces the file). Not open in the editor: only remembered (the window redraws its preview).
// A file of an open plane that this program wrote again itself, other than by the editor's save
// (a conversion from the window), is found by FindOutsideChanges and handled the same way.
void HandleElementChangedOutside(int element);

// Before the project is saved to target, under the folder's lock: a project file changed
// outside is handled as above. Write: save as usual (after No, with the other run's elements
// added). OnDisk: nothing here was unsaved, so the file already holds all of it and more; the
// project is loaded again (or once the editor closes) and nothing is written. Refused: the
// person chose to lose the changes made here, but the editor is open: nothing is written and the
// project is loaded again once it closes.
enum class SaveDecision { Write, OnDisk, Refused };
SaveDecision MaySaveProject(const std::string& target);

// The question's texts, for the tests and the window.
std::string ProjectChangedQuestion(const std::string& projectPath);
std::string ElementChangedQuestion(const std::string& elementName, const std::string& file);
// The same question when a conversion of this program wrote the file again.
std::string ElementRewrittenQuestion(const std::string& elementName, const std::string& file);
