// The desktop's host: Qt message boxes with the engine's titles, texts, buttons, icons and
// default buttons; Qt's native file dialogs; the desktop's document handlers, trash and process
// start; progress reported to the main window, whose Stop button answers it; notices shown in
// the main window's banner.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/host.h"

class DesktopHost : public Host {
  public:
    using ProgressSink = std::function<bool(const std::string&, long long, long long)>;
    using NoticeSink = std::function<void(const std::string&)>;

    // Boxes and dialogs get this window as their owner while it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }
    void SetProgressSink(ProgressSink sink) { progress_ = std::move(sink); }
    // Where notices go (the main window's banner); without one they are dropped.
    void SetNoticeSink(NoticeSink sink) { notice_ = std::move(sink); }

    MsgAnswer MessageBox(const MessageBoxSpec& box) override;
    void Notice(const std::string& text) override;
    std::optional<std::string> OpenFileDialog(const FileDialogSpec& dialog) override;
    std::vector<std::string> OpenFilesDialog(const FileDialogSpec& dialog) override;
    std::optional<std::string> SaveFileDialog(const FileDialogSpec& dialog) override;
    bool OpenDocument(const std::string& path) override;
    bool MoveToTrash(const std::string& path) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool Progress(const std::string& what, long long done, long long total) override;
    // The editor's texts, drawn with the desktop's fixed-pitch font and no smoothing, so that
    // the ink is exactly the given colour.
    void DrawText(const TextSurface& surface, int32_t x, int32_t y, const std::string& text,
                  uint32_t colour) override;
    int32_t TextWidth(const std::string& text) override;

  private:
    QPointer<QWidget> owner_;
    ProgressSink progress_;
    NoticeSink notice_;
};

// Whether a file may be handed to the desktop's handler: files named by a project (element files,
// base images, the user help) come from whoever made the project, and the handler of a
// launcher or a program would run it instead of showing it. Those are refused.
bool SafeToOpen(const QString& path);

// Whether the save dialog asks before an existing file is chosen: only for projects.
bool AsksBeforeReplacing(const FileDialogSpec& dialog);

// The Qt filter text of a dialog's filters: "Projects (*.kpj);;Images (*.png *.bmp)".
QString QtFilterText(const FileDialogSpec& dialog);
