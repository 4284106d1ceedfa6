// The main window: the project tree on the left; on the right the status banner (with the
// progress and Stop button of long work), the preview and the element panel; the menu bar and
// the window's keys. Every command forwards to an engine function; the window shows the result.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>

class EditorWindow;
class ElementPanel;
class LongWork;
class OutsideWatch;
class ProjectTree;
class QLayout;
class QMenu;
class QProgressBar;
class QPushButton;
class StatusBanner;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The end of the window's start: the onstart event, the pending format and model, messages
    // on; the map editor follows from the event loop when the command line asked for it
    // ("--edit NAME"). Call once the window is shown.
    void Start();

    ProjectTree* Tree() const { return tree_; }
    ElementPanel* Panel() const { return panel_; }
    StatusBanner* Banner() const { return banner_; }
    LongWork* Work() const { return work_; }
    OutsideWatch* Watch() const { return watch_; }
    QMenu* ProceduresMenu() const { return procedures_; }
    // The menu command or key with that object name ("actionNew", "actionEnter"...).
    QAction* Command(const QString& name) const;

    // Runs work as long work ("Please wait...", input refused, Stop).
    void RunLong(const std::function<void()>& work);
    // The host's progress report (see LongWork::Report).
    bool ReportProgress(const std::string& what, long long done, long long total);
    // The status text shown when no long work runs.
    void SetStatusText(const QString& text);
    // The host's notice (engine text): the banner shows it.
    void ShowNotice(const std::string& text);
    void RefreshCaption();
    // "Edit" and a double click on a map: opens the map editor on project element `index`, or
    // brings the open editor to the front.
    void EditMap(int index);
    EditorWindow* Editor() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QAction* AddCommand(QMenu* menu, const QString& name, const QString& text,
                        const QKeySequence& keys, const std::function<void()>& action);
    void BuildMenus();
    void FillProcedures();
    void CopyPreview();
    void ExportImage();
    void OpenScriptPrompt();
    void QuitWithoutSaving();
    // New, Open, Clean project and an open plane's Properties while the editor is open: the
    // refusal's message, the editor brought forward. True when refused.
    bool RefusedWhileEditing();
    // Opens the map editor on map or list element `index`, or brings the open editor forward.
    void OpenEditorWindow(int index);
    void Enter();
    void Escape();
    void FitPreview();

    ProjectTree* tree_;
    ElementPanel* panel_;
    StatusBanner* banner_;
    QProgressBar* progress_;
    QPushButton* stop_;
    LongWork* work_;
    OutsideWatch* watch_;
    QMenu* procedures_ = nullptr;
    QWidget* panelRoom_ = nullptr;
    QLayout* bannerRow_ = nullptr;
    QString statusText_;
    QString workNotice_;  // the last notice of the long work that ran last
    bool quitting_ = false;
    QPointer<EditorWindow> editor_;
};
