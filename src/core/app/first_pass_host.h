// The host of a batch conversion's first pass, made without the project folder's lock
// (batch_conversion.h): the pass may be done again under the lock, so it shows no box or notice
// (a transcript keeps them, for the console once the pass is kept), answers every question with
// its default button as the console does, and does nothing outside the program: opening a
// document, starting a program or moving a file to the trash fails and marks the pass as one to
// do again under the lock, where it happens once. The progress of long work is shown as the
// console shows it.
#pragma once

#include "base/console_host.h"
#include "base/host.h"

class FirstPassHost : public Host {
  public:
    MsgAnswer MessageBox(const MessageBoxSpec& box) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec& dialog) override;
    std::optional<std::string> SaveFileDialog(const FileDialogSpec& dialog) override;
    bool OpenDocument(const std::string& path) override;
    bool MoveToTrash(const std::string& path) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool Progress(const std::string& what, long long done, long long total) override;

    // Whether the pass asked for something outside the program.
    bool ActedOutside() const { return actedOutside_; }

  private:
    bool actedOutside_ = false;
    ConsoleHost console_;
};

// Installs a host for the life of the scope, then puts the one before it back.
class InstalledHost {
  public:
    explicit InstalledHost(Host& host);
    ~InstalledHost();
    InstalledHost(const InstalledHost&) = delete;
    InstalledHost& operator=(const InstalledHost&) = delete;

  private:
    Host* before_;
};
