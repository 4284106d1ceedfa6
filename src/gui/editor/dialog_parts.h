// Controls of the editor's dialogs, named so that tests and scripts find them, and the frame of
// a tabbed dialog: its pages above OK and Cancel.
#pragma once

#include <functional>
#include <string>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

QLineEdit* NamedEdit(const std::string& engineText, const char* name);
QCheckBox* NamedCheck(const char* text, bool checked, const char* name);
QPushButton* NamedButton(const char* text, const char* name);
QWidget* NamedPage(const char* name);
// A text that wraps inside its page.
QLabel* NoteLabel(const char* text);

// OK and Cancel at the end of `layout`: OK runs `ok` (which accepts the dialog when its values
// were taken), Cancel rejects it.
void AddOkCancel(QDialog* dialog, QBoxLayout* layout, const std::function<void()>& ok);
// The dialog's pages (a tab widget named "pages") above OK and Cancel.
QTabWidget* AddPages(QDialog* dialog, const std::function<void()>& ok);
