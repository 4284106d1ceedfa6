#include "app/first_pass_host.h"

#include "base/interrupts.h"

MsgAnswer FirstPassHost::MessageBox(const MessageBoxSpec& box) {
    return DefaultAnswer(box);
}

void FirstPassHost::Notice(const std::string&) {}

std::optional<std::string> FirstPassHost::OpenFileDialog(const FileDialogSpec&) {
    return {};
}

std::optional<std::string> FirstPassHost::SaveFileDialog(const FileDialogSpec&) {
    return {};
}

bool FirstPassHost::OpenDocument(const std::string&) {
    actedOutside_ = true;
    return false;
}

bool FirstPassHost::MoveToTrash(const std::string&) {
    actedOutside_ = true;
    return false;
}

bool FirstPassHost::StartProgram(const std::vector<std::string>&) {
    actedOutside_ = true;
    return false;
}

bool FirstPassHost::Progress(const std::string&, long long, long long) {
    // A termination signal waits for the held files: the work stops soon instead.
    return !InterruptRequested();
}

InstalledHost::InstalledHost(Host& host) : before_(&CurrentHost()) {
    SetHost(&host);
}

InstalledHost::~InstalledHost() {
    SetHost(before_);
}
