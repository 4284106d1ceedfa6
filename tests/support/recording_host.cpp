/*
 * Stands in for the user and the desktop: calls are recorded in public lists, and the replies come
 * from queues and flags the test sets beforehand. Questions and file dialogs each use up one
 * queued answer, in order. Documents, programs and the trash are only noted down, so nothing is
 * opened, started or moved.
 */
#include "support/recording_host.h"

#include <gtest/gtest.h>

MsgAnswer RecordingHost::MessageBox(const MessageBoxSpec& box) {
    boxes.push_back(box);
    if (box.buttons == MsgButtons::Ok) {
        return MsgAnswer::Ok;
    }
    if (answers.empty()) {
        // ADD_FAILURE does not stop the test, so the caller still needs an answer and gets the
        // box's first button.
        ADD_FAILURE() << "unexpected question: " << box.title << ": " << box.text;
        return ButtonsOf(box.buttons)[0];
    }
    MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingHost::Notice(const std::string& text) {
    notices.push_back(text);
}

namespace {
// An empty queue and a queued empty text both give nothing, but the empty text is used up, so the
// next dialog gets the answer after it.
std::optional<std::string> Take(std::deque<std::string>& queue) {
    if (queue.empty()) {
        return {};
    }
    std::string path = queue.front();
    queue.pop_front();
    if (path.empty()) {
        return {};
    }
    return path;
}
}  // namespace

std::optional<std::string> RecordingHost::OpenFileDialog(const FileDialogSpec& dialog) {
    dialogs.push_back(dialog);
    return Take(openDialogAnswers);
}

std::vector<std::string> RecordingHost::OpenFilesDialog(const FileDialogSpec& dialog) {
    std::vector<std::string> paths;
    // Going through OpenFileDialog records the dialog once and takes one answer. "a\nb" gives "a"
    // in the loop and "b" after it; a cancelled dialog gives an empty list.
    if (std::optional<std::string> answer = OpenFileDialog(dialog)) {
        size_t start = 0;
        for (size_t end; (end = answer->find('\n', start)) != std::string::npos; start = end + 1) {
            paths.push_back(answer->substr(start, end - start));
        }
        paths.push_back(answer->substr(start));
    }
    return paths;
}

std::optional<std::string> RecordingHost::SaveFileDialog(const FileDialogSpec& dialog) {
    dialogs.push_back(dialog);
    return Take(saveDialogAnswers);
}

bool RecordingHost::OpenDocument(const std::string& path) {
    openedDocuments.push_back(path);
    return true;
}

bool RecordingHost::MoveToTrash(const std::string& path) {
    trashed.push_back(path);
    // The path is recorded even when the move is reported as failed.
    return trashSucceeds;
}

bool RecordingHost::StartProgram(const std::vector<std::string>& argv) {
    startedPrograms.push_back(argv);
    return true;
}

bool RecordingHost::Progress(const std::string&, long long, long long) {
    // False asks the running work to stop.
    return !stopRequested;
}

std::vector<std::string> RecordingHost::BoxLines() const {
    std::vector<std::string> lines;
    for (const MessageBoxSpec& box : boxes) {
        lines.push_back(box.title + ": " + box.text);
    }
    return lines;
}

void RecordingHost::DrawText(const TextSurface& surface, int32_t x, int32_t y,
                             const std::string& text, uint32_t colour) {
    texts.push_back(DrawnText{x, y, text, colour});
    // The base class still draws, so the pixels on the surface can be checked as well as the
    // recorded text.
    Host::DrawText(surface, x, y, text, colour);
}
