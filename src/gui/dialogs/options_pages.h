// The options dialog's widgets, visible to the tests that drive them.
#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

#include "app/options_dialog.h"

// Declares the tabbed options dialog and the two pages it holds by pointer beside ConversionPages.
// The general page hands its settings out through Values(). The models page keeps its own
// ModelsTab and reports a change by a signal, whose argument has the same form as the one
// GeneralPageWidget::ModelsChanged takes.
class ConversionPages;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class GeneralPageWidget : public QWidget {
    Q_OBJECT
  public:
    explicit GeneralPageWidget(QWidget* parent = nullptr);
    GeneralPage Values();
    // The model table changed: the model list is refilled with `selected` chosen.
    void ModelsChanged(int selected);

  private:
    GeneralPage page_;
    QLineEdit *maxObjects_, *timing_;
    QCheckBox *saveParams_, *autoSave_, *autoFormat_;
    QComboBox *model_, *memory_;
};

class ModelsPageWidget : public QWidget {
    Q_OBJECT
  public:
    explicit ModelsPageWidget(QWidget* parent = nullptr);
    // This is a reference to the page's own member, not a snapshot: it follows later edits and
    // must not outlive the page.
    const ModelsTab& Tab() const { return tab_; }

  signals:
    void modelsChanged(int selected);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowParams();
    void SelectionChanged();
    void DeleteSelected();

    ModelsTab tab_;
    QTreeWidget* list_;
    QLineEdit *name_, *size_, *default_;
    QComboBox *type_, *models_;
    QPushButton* add_;
};

class OptionsDialogWidget : public QDialog {
    Q_OBJECT
  public:
    explicit OptionsDialogWidget(QWidget* parent = nullptr);
    void Ok();

  private:
    QTabWidget* tabs_;
    GeneralPageWidget* general_;
    ConversionPages* conversion_;
    ModelsPageWidget* models_;
};
