// Long work on the user-interface thread (the engine is touched by that thread only): while it
// runs, the banner says "Please wait...", the window keeps repainting from the progress reports,
// every input to the program's windows is refused except the Stop button (and the boxes and
// dialogs the work itself opens), and Stop answers the
// next progress report with "stop", so the work ends without writing anything.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <string>

class QProgressBar;
class QPushButton;
class QWidget;

class LongWork : public QObject {
    Q_OBJECT
  public:
    // bar and stop are shown only while work runs; busyText(true) switches the banner.
    LongWork(QProgressBar* bar, QPushButton* stop, std::function<void(bool)> busyText,
             QObject* parent = nullptr);
    ~LongWork() override;

    // Runs work as long work. Nested runs join the outer one.
    void Run(const std::function<void()>& work);
    // The host's progress report: shows it, lets paint and timer events through, and returns
    // false once Stop was pressed. Work that reports without Run (a form's own button) becomes
    // long work until control returns to the event loop.
    bool Report(const std::string& what, long long done, long long total);

    bool Busy() const { return depth_ > 0; }
    bool StopRequested() const { return stopRequested_; }
    QPushButton* StopButton() const { return stop_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Begin();
    void End();
    void EndWhenIdle();
    void FitBarToText();

    QPointer<QProgressBar> bar_;
    QPointer<QPushButton> stop_;
    std::function<void(bool)> busyText_;
    int depth_ = 0;
    int reporting_ = 0;
    bool implicit_ = false;
    bool stopRequested_ = false;
};
