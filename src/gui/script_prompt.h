// "Execute (script)": a multi-line prompt whose text is kept for the next opening (shown all
// selected) and run as a script file would be when OK is pressed.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class ScriptPrompt : public QDialog {
    Q_OBJECT
  public:
    explicit ScriptPrompt(QWidget* parent = nullptr);
    QPlainTextEdit* Editor() const { return editor_; }
    // The text to run, as typed (the engine removes its CR characters).
    QString Text() const;

  private:
    QPlainTextEdit* editor_;
};
