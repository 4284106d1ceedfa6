// The project tree: the five categories, the folders and every record of the element table by
// its label. It reflects the table (as the table's observer) and forwards what the person does
// (label edits, Delete, F2, drags, files dropped from the desktop, the popup menus) to the
// element table's operations, which hold the rules.
#pragma once

#include <QMimeData>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "project/elements.h"

// A record dragged inside the tree: its index in the table, as text.
inline constexpr char kRecordMimeType[] = "application/x-tessellatrix-record";

class ProjectTree : public QTreeWidget, public ProjectObserver {
    Q_OBJECT
  public:
    explicit ProjectTree(QWidget* parent = nullptr);
    ~ProjectTree() override;

    // Clears the tree and builds it again from the table; nothing is selected afterwards.
    void RebuildTree();

    // The record whose item is item, or -1 (categories and nothing).
    int RecordOf(const QTreeWidgetItem* item) const;
    // The category type of a category item.
    std::optional<ElementType> CategoryOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* CategoryItem(ElementType type) const;
    QTreeWidgetItem* ItemOf(int index) const;

    // Starts editing record index's label (F2, "Rename", after "Duplicate").
    void EditLabel(int index);
    // Ends an open label edit, keeping the text or discarding it. False when none was open.
    bool EndLabelEdit(bool keep);
    bool LabelEditOpen() const;

    // How many records the table has added since the tree was made (a form's new records are
    // the last ones of the table).
    int AddedCount() const { return added_; }
    // Selects record index's item and shows it (its category or folder opened).
    void SelectRecord(int index);

    // Off while a script runs: selection changes do not rebuild the element panel then.
    void SetReactions(bool on) { reactions_ = on; }

    // What a drop at `at` (viewport coordinates) does: a dragged record moves (MoveByDrop with
    // the item under the point); files from the desktop are added.
    void DropAt(const QMimeData* data, const QPoint& at);

    // The popup menu of an item, opened at pos (global), and its command carried out.
    void RunTreeCommand(QTreeWidgetItem* item, const QPoint& pos);

    // ProjectObserver
    void ElementAdded(int index) override;
    void ElementRemoving(int index) override;
    void ElementRenamed(int index) override;
    void ElementMoved(int index) override;
    void TreeRebuildNeeded() override;
    void ElementFileMoved(const std::string& oldFile, const std::string& newFile) override;

  signals:
    // The selected item changed (and reactions are on): the element panel shows it.
    void selectionShown(QTreeWidgetItem* item);
    // "Properties" of the record menu.
    void propertiesRequested(int index);
    // "Edit" of a map's menu: the main window opens the map editor.
    void editRequested(int index);
    // A text for the status banner (for example a file that could not be opened).
    void statusText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    friend class LabelDelegate;
    QTreeWidgetItem* AppendRecordItem(int index);
    void ForgetItems(QTreeWidgetItem* item);
    void SetDropHighlight(QTreeWidgetItem* item);
    QTreeWidgetItem* DropTargetItem(QTreeWidgetItem* under) const;
    void OpenRecordFile(int index);
    void ShowRecordMenu(int index, const QPoint& pos);
    void ShowCategoryMenu(ElementType type, const QPoint& pos);

    // The item of each record, by table index (nullptr while a record has none); kept in step
    // with the table through the observer's notifications.
    std::vector<QTreeWidgetItem*> items_;
    int added_ = 0;
    bool rebuilding_ = false;
    bool reactions_ = true;
    int dragIndex_ = -1;
    QTreeWidgetItem* highlighted_ = nullptr;
};

// Files dropped from the desktop: each is added with the type its extension gives. True when any
// was added.
bool AddDroppedUrls(const QList<QUrl>& urls);
