// The host of the batch modes: boxes go to standard error as "Title: text", a question takes its
// default button (and says so), notices are lines on standard output, file dialogs cancel, the
// trash is the freedesktop trash folder.
#pragma once

#include "base/host.h"

class ConsoleHost : public Host {
  public:
    MsgAnswer MessageBox(const MessageBoxSpec& box) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec& dialog) override;
    std::optional<std::string> SaveFileDialog(const FileDialogSpec& dialog) override;
    bool OpenDocument(const std::string& path) override;
    bool MoveToTrash(const std::string& path) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool Progress(const std::string& what, long long done, long long total) override;
};
