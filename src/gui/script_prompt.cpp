/*
 * Opens a dialog on the text in ScriptPromptText and gives the edited text back through Text;
 * running it is left to the caller.
 */
#include "gui/script_prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/engine_text.h"
#include "script/script_events.h"

namespace {
constexpr int kPromptLength = 10000;
}

ScriptPrompt::ScriptPrompt(QWidget* parent) : QDialog(parent) {
    setObjectName("scriptPrompt");
    setWindowTitle("Execute (script)");
    editor_ = new QPlainTextEdit(this);
    editor_->setPlainText(FromEngine(ScriptPromptText));
    // With everything selected, the first key typed replaces the earlier text.
    editor_->selectAll();
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    editor_->setFont(fixed);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please enter script commands to execute here.", this));
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);
    resize(480, 320);
}

QString ScriptPrompt::Text() const {
    // The editor itself sets no limit, so text past kPromptLength characters is cut off here
    // without a message.
    return editor_->toPlainText().left(kPromptLength);
}
