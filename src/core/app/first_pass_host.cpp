/*
 * Answers a pass's requests without dialogs: boxes get their default answer, file dialogs return
 * no path, and outside actions fail and set a flag that stays set. InstalledHost makes such a host
 * current for a scope.
 */
#include "app/first_pass_host.h"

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

bool FirstPassHost::Progress(const std::string& what, long long done, long long total) {
    return console_.Progress(what, done, total);
}

// The current host is read before SetHost replaces it. Nested scopes must end in reverse order.
InstalledHost::InstalledHost(Host& host) : before_(&CurrentHost()) {
    SetHost(&host);
}

InstalledHost::~InstalledHost() {
    SetHost(before_);
}
