// The element panel beside the tree: for a record, its picture in the preview with a line of
// facts and its buttons ("Edit", "Config." for maps, "Options" for tilesets and palettes, and
// the "Bank" list of a tileset of several palette banks); for a
// category, the creation form of that category; for a folder, its name in the banner.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "base/element.h"
#include "preview/element_preview.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class PreviewView;
class ProjectTree;

class ElementPanel : public QWidget {
    Q_OBJECT
  public:
    ElementPanel(ProjectTree* tree, QWidget* parent = nullptr);

    // Builds the panel for the tree's item (none: the panel is emptied).
    void ShowItem(QTreeWidgetItem* item);
    // Builds it again for the tree's selected item (after a platform change, a width change).
    void Refresh();
    // Enter and the form's "Ok!": the creation form's run, as long work, when a form is shown.
    // True when that created elements.
    bool Confirm();

    // Sizes the preview for the room the panel has (the free part of the main window): the
    // largest whole zoom at which the preview and the buttons under it fit.
    void FitPreview(QSize room);

    PreviewView* Preview() const { return preview_; }
    QWidget* Form() const { return form_; }
    QLabel* Facts() const { return facts_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* ConfigButton() const { return config_; }
    QPushButton* OptionsButton() const { return options_; }
    // The palette bank a banked tileset is shown in (TilesetBankChoices), hidden otherwise.
    QComboBox* BankList() const { return bank_; }
    // The picture shown (kind PREVIEW_NONE when none), for Copy preview and Export.
    const ElementPicture& Picture() const { return picture_; }
    // The colour the previews are drawn on: the window's own background (0x00RRGGBB).
    uint32_t Background() const;

  signals:
    // The banner's text for what the panel shows.
    void statusText(const QString& text);
    // Long work that the panel starts (a form's Ok!) runs through the main window.
    void longWork(const std::function<void()>& work);
    // What a form made is now selected and shown (its own status text in the banner).
    void createdElementShown();

  private:
    void ShowRecord(int index);
    void ShowCategory(ElementType type);
    void ShowConfigMenu(int index);
    // Selects and shows what a form just made (see ElementShownAfterCreation).
    void ShowCreatedElement(int addedCount);
    void ShowWidthOptions(bool tileset);
    void ShowBankList(const ElementPicture& picture);
    void BankChosen(int index);
    void ClearButtons();

    ProjectTree* tree_;
    PreviewView* preview_;
    QLabel* facts_;
    QPushButton* edit_;
    QPushButton* config_;
    QPushButton* options_;
    QLabel* bankLabel_;
    QComboBox* bank_;
    QWidget* formArea_;
    QPointer<QWidget> form_;
    PreviewOptions widths_;
    ElementPicture picture_;
    // The file of the record shown last: showing another one starts from its map's banks again.
    std::string shownFile_;
};
