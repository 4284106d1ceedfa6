// The platform's options page in the popup panel: the check boxes the engine describes, stored
// back when the panel closes.
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "gui/dialogs/dialogs.h"
#include "gui/engine_text.h"

namespace {
// The control that asked for the page, for the engine's presenter (which is not told).
QPointer<QWidget> optionsAnchor;

void PresentPage(const GbaOptionsPage& page) {
    auto* content = new QWidget;
    content->setObjectName("platformOptions");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    std::vector<QCheckBox*> boxes;
    for (const GbaOptionBox& box : page.boxes) {
        auto* check = new QCheckBox(FromEngine(box.label), content);
        check->setChecked(box.checked);
        layout->addWidget(check);
        boxes.push_back(check);
    }
    QWidget* anchor = optionsAnchor ? optionsAnchor.data() : QApplication::focusWidget();
    PopupPanel(anchor, content, [&page, &boxes] {
        std::vector<bool> states;
        for (QCheckBox* check : boxes) {
            states.push_back(check->isChecked());
        }
        CloseGbaOptionsPage(page, states);
    });
}
}  // namespace

void ShowPlatformOptions(QWidget* anchor, int pageKind) {
    optionsAnchor = anchor;
    Platform& platform = CurrentPlatform();
    if (platform.onOptions && platform.onOptions(pageKind | OPTIONS_QUERY, nullptr)) {
        int32_t mode = -1;
        platform.onOptions(pageKind, &mode);
    }
    optionsAnchor = nullptr;
}

void ShowPlatformOptionsFor(QWidget* anchor, int platformIndex) {
    optionsAnchor = anchor;
    ShowPlatformOptionsPage(platformIndex);
    optionsAnchor = nullptr;
}

void InstallDialogHooks() {
    GbaOptionsPresenter = PresentPage;
}
