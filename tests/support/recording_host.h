// The tests' host: records every box and answers questions from a queue the test fills. A box
// with a choice and no queued answer fails the test; a box with only "OK" needs no answer.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/host.h"

// One call of the text hook.
struct DrawnText {
    int32_t x = 0, y = 0;
    std::string text;
    uint32_t colour = 0;
};

class RecordingHost : public Host {
  public:
    std::vector<MessageBoxSpec> boxes;
    std::vector<std::string> notices;  // the texts of Notice, in order
    std::deque<MsgAnswer> answers;
    std::deque<std::string> openDialogAnswers;  // empty text means Cancel
    std::deque<std::string> saveDialogAnswers;
    std::vector<FileDialogSpec> dialogs;
    std::vector<std::string> openedDocuments;
    std::vector<std::string> trashed;
    std::vector<std::vector<std::string>> startedPrograms;
    bool trashSucceeds = true;
    bool stopRequested = false;
    std::vector<DrawnText> texts;  // drawn with the built-in font, as the console host does

    MsgAnswer MessageBox(const MessageBoxSpec& box) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec& dialog) override;
    // The next open-dialog answer, its lines being the chosen files.
    std::vector<std::string> OpenFilesDialog(const FileDialogSpec& dialog) override;
    std::optional<std::string> SaveFileDialog(const FileDialogSpec& dialog) override;
    bool OpenDocument(const std::string& path) override;
    bool MoveToTrash(const std::string& path) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool Progress(const std::string& what, long long done, long long total) override;
    void DrawText(const TextSurface& surface, int32_t x, int32_t y, const std::string& text,
                  uint32_t colour) override;

    // "Title: text" of every box, in order.
    std::vector<std::string> BoxLines() const;
};

// The host installed for the running test (reset before each test).
RecordingHost& TestHost();
