/*
 * Carries boxes and notices from the engine to the installed host. A box passes the quiet check,
 * the error count and the open transcripts, in that order, before the host is asked; a notice is
 * only noted and passed on. The host pointer, error count and quiet depth are shared by the whole
 * process. The Host defaults at the end draw and measure with the built-in font and build the
 * multi-file dialog on the single-file one.
 */
#include "base/host.h"

#include "base/builtin_font.h"
#include "base/console_host.h"
#include "base/host_transcript.h"

namespace {
Host* installedHost = nullptr;
int errorBoxes = 0;
int quietScopes = 0;

bool IsErrorBox(const MessageBoxSpec& box) {
    return box.icon == MsgIcon::Error || box.title == kDebugingTitle ||
           box.title == kScriptErrorTitle;
}
}  // namespace

Host& CurrentHost() {
    if (installedHost) {
        return *installedHost;
    }
    // Built on the first call that finds no host installed, then kept for later ones.
    static ConsoleHost console;
    return console;
}

void SetHost(Host* host) {
    // Only the pointer is kept, so the host must outlive its installation: install another or
    // nullptr before destroying it.
    installedHost = host;
}

const char* AnswerLabel(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return "OK";
        case MsgAnswer::Cancel:
            return "Cancel";
        case MsgAnswer::Yes:
            return "Yes";
        case MsgAnswer::No:
            return "No";
        case MsgAnswer::Retry:
            return "Retry";
        case MsgAnswer::Abort:
            return "Abort";
        case MsgAnswer::Ignore:
            return "Ignore";
    }
    return "";
}

// The order matters: defaultButton is an index into this list.
std::vector<MsgAnswer> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return {MsgAnswer::Ok};
        case MsgButtons::OkCancel:
            return {MsgAnswer::Ok, MsgAnswer::Cancel};
        case MsgButtons::YesNo:
            return {MsgAnswer::Yes, MsgAnswer::No};
        case MsgButtons::YesNoCancel:
            return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
        case MsgButtons::RetryCancel:
            return {MsgAnswer::Retry, MsgAnswer::Cancel};
        case MsgButtons::AbortRetryIgnore:
            return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    }
    return {MsgAnswer::Ok};
}

MsgAnswer DefaultAnswer(const MessageBoxSpec& box) {
    const std::vector<MsgAnswer> answers = ButtonsOf(box.buttons);
    const size_t index = static_cast<size_t>(box.defaultButton);
    // For YesNoCancel, 2 gives Cancel; for OkCancel, 2 is out of range and gives Ok, as does -1.
    // The sign is tested because a negative value turns huge when cast to size_t.
    return box.defaultButton >= 0 && index < answers.size() ? answers[index] : answers.front();
}

MsgAnswer ShowMessageBox(const MessageBoxSpec& box) {
    // Returns before counting and noting, so a quieted box leaves no trace in either.
    if (quietScopes > 0) {
        return DefaultAnswer(box);
    }
    if (IsErrorBox(box)) {
        ++errorBoxes;
    }
    // Noted before the host is called, so the transcript has the box even while it is still
    // waiting for an answer.
    HostTranscript::Note(ShownItem{false, box, {}});
    return CurrentHost().MessageBox(box);
}

MsgAnswer ShowMessageBox(const std::string& title, const std::string& text, MsgButtons buttons,
                         MsgIcon icon, int defaultButton) {
    return ShowMessageBox(MessageBoxSpec{title, text, buttons, icon, defaultButton});
}

int ErrorBoxCount() {
    return errorBoxes;
}
void ClearErrorBoxCount() {
    errorBoxes = 0;
}

QuietBoxes::QuietBoxes() {
    // A depth rather than a flag, so the end of an inner scope does not end the quiet of an outer
    // one.
    ++quietScopes;
}

QuietBoxes::~QuietBoxes() {
    --quietScopes;
}

void ShowNotice(const std::string& text) {
    // Quiet scopes do not hold notices back.
    HostTranscript::Note(ShownItem{true, {}, text});
    CurrentHost().Notice(text);
}

void DebugBox(const std::string& text) {
    // The box has no icon; its title alone makes IsErrorBox count it.
    ShowMessageBox(kDebugingTitle, text, MsgButtons::Ok);
}

void Host::DrawText(const TextSurface& surface, int32_t x, int32_t y, const std::string& text,
                    uint32_t colour) {
    DrawBuiltinText(surface, x, y, text, colour);
}

std::vector<std::string> Host::OpenFilesDialog(const FileDialogSpec& dialog) {
    std::optional<std::string> path = OpenFileDialog(dialog);
    return path ? std::vector<std::string>{*path} : std::vector<std::string>{};
}

// Must agree with DrawText, so a host that overrides one with its own font needs to override the
// other.
int32_t Host::TextWidth(const std::string& text) {
    return BuiltinTextWidth(text);
}
