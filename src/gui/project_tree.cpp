/*
 * Mirrors the element table as a tree and turns gestures on it into table commands. Keys, menus,
 * drops and finished label edits call operations such as DeleteCommand, MoveByDrop or
 * RenameElement; the tree itself changes when the table calls back through the observer methods.
 * items_ links the two sides: slot i holds the item of record i, so additions, removals and
 * rebuilds must keep it aligned with the table. Item pointers are also held in highlighted_, and
 * both must be cleared before an item is deleted.
 */
#include "gui/project_tree.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

#include "app/open_in_editor.h"
#include "app/window_commands.h"
#include "gui/engine_text.h"
#include "interchange/tmx_commands.h"

namespace {
constexpr int kKindRole = Qt::UserRole;      // 1 categories, 100 records
constexpr int kTypeRole = Qt::UserRole + 1;  // categories: their element type
constexpr int kCategoryKind = 1;
constexpr int kRecordKind = 100;

// The default-folder submenu's entries, in menu order.
constexpr std::array<std::pair<const char*, ElementType>, 5> kDefaultFolderEntries = {{
    {"tilesets", TYPE_TILESET},
    {"maps", TYPE_MAP},
    {"palettes", TYPE_PALETTE},
    {"bitmaps", TYPE_BITMAP},
    {"lists", TYPE_LIST},
}};
}  // namespace

// Label edits go to the element table's rename: the edit shows the full name, and once the view
// has closed the editor, the end of the edit (kept or discarded) is RenameElement, which also
// finishes a Duplicate (and may replace the record's item).
class LabelDelegate : public QStyledItemDelegate {
  public:
    explicit LabelDelegate(ProjectTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    // Connected after the view's own handling of closeEditor, so the editor is gone by then.
    void Finish() {
        // A negative index means no record's edit is pending, so a second closeEditor does
        // nothing.
        if (editing_ < 0) {
            return;
        }
        int index = editing_;
        // Reset before the rename, because RenameElement can call back into the tree and replace
        // items while it runs.
        editing_ = -1;
        RenameElement(index, committed_ ? text_ : std::string());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setMaxLength(static_cast<int>(kElementNameLength));
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        int record = tree_->RecordOf(tree_->itemFromIndex(index));
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (record < 0 || !line) {
            return;
        }
        // The record is remembered by table index, not by item, and the edit counts as discarded
        // until setModelData says otherwise.
        editing_ = record;
        committed_ = false;
        line->setText(FromEngine(Project[record].name));
        line->selectAll();
    }

    // Writes nothing to the model: the text is only kept for Finish, and the label changes when
    // the table reports the rename through ElementRenamed.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            text_ = ToEngine(line->text());
            committed_ = true;
        }
    }

  private:
    ProjectTree* tree_;
    // Mutable because Qt declares the editor callbacks that set these as const.
    mutable int editing_ = -1;
    mutable bool committed_ = false;
    mutable std::string text_;
};

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // Qt starts no edits by itself, so EditLabel is the way in and F2 is handled in keyPressEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* labels = new LabelDelegate(this);
    setItemDelegate(labels);
    // Has to stay below setItemDelegate, which connects the view's own slot: Qt calls slots in the
    // order they were connected.
    connect(labels, &QAbstractItemDelegate::closeEditor, labels, [labels] { labels->Finish(); });
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!rebuilding_ && reactions_) {
            emit selectionShown(item);
        }
    });
    SetProjectObserver(this);
    RebuildTree();
}

ProjectTree::~ProjectTree() {
    // The table must not keep a pointer to a destroyed tree.
    SetProjectObserver(nullptr);
}

void ProjectTree::RebuildTree() {
    // Silences currentItemChanged while clear() and the insertions move the current item about;
    // one selectionShown(nullptr) follows at the end instead.
    rebuilding_ = true;
    // clear() deletes the items, so the highlight pointer would dangle.
    highlighted_ = nullptr;
    setUpdatesEnabled(false);
    clear();
    for (ElementType type : kCategoryTypes) {
        auto* item = new QTreeWidgetItem(this, {CategoryLabel(type)});
        item->setData(0, kKindRole, kCategoryKind);
        item->setData(0, kTypeRole, type);
    }
    items_.assign(static_cast<size_t>(Project.count()), nullptr);
    // A folder has to come before its contents in this order, since AppendRecordItem leaves out a
    // record whose folder has no item yet.
    for (int index : TreeBuildOrder()) {
        AppendRecordItem(index);
    }
    setCurrentItem(nullptr);
    setUpdatesEnabled(true);
    rebuilding_ = false;
    // Nothing is selected now: the panel must not go on showing a record that may have moved.
    if (reactions_) {
        emit selectionShown(nullptr);
    }
}

// Expects the record to be in the table already. Its parent is a category, a folder's item or,
// failing both, the top level; the new item is entered in items_ under the record's index.
QTreeWidgetItem* ProjectTree::AppendRecordItem(int index) {
    TreeParent parent = ParentOf(index);
    QTreeWidgetItem* parentItem = nullptr;
    if (parent.kind == TreeParent::Category) {
        parentItem = CategoryItem(parent.category);
    } else if (parent.kind == TreeParent::Folder) {
        parentItem = ItemOf(parent.folderIndex);
        if (!parentItem) {
            return nullptr;
        }
    }
    auto* item = new QTreeWidgetItem(QStringList{FromEngine(TreeLabel(Project[index].name))});
    item->setData(0, kKindRole, kRecordKind);
    // Only record items become editable; category items keep Qt's default flags, so their labels
    // cannot be edited.
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    if (parentItem) {
        parentItem->addChild(item);
        parentItem->setExpanded(true);
    } else {
        addTopLevelItem(item);
    }
    // Grows the list to the table's size, for example from 5 to 6 slots when record 5 is added;
    // slots without an item hold nullptr.
    items_.resize(static_cast<size_t>(Project.count()), nullptr);
    items_[static_cast<size_t>(index)] = item;
    return item;
}

int ProjectTree::RecordOf(const QTreeWidgetItem* item) const {
    // Needed beyond the obvious: items_ may contain nullptr slots, and searching for a null item
    // would return the first of those records.
    if (!item) {
        return -1;
    }
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

std::optional<ElementType> ProjectTree::CategoryOf(const QTreeWidgetItem* item) const {
    // The kind is checked first because a record item has no type role, and its missing value
    // would read as type 0.
    if (!item || item->data(0, kKindRole).toInt() != kCategoryKind) {
        return std::nullopt;
    }
    return item->data(0, kTypeRole).toInt();
}

QTreeWidgetItem* ProjectTree::CategoryItem(ElementType type) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (CategoryOf(item) == type) {
            return item;
        }
    }
    return nullptr;
}

QTreeWidgetItem* ProjectTree::ItemOf(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
        return nullptr;
    }
    return items_[static_cast<size_t>(index)];
}

void ProjectTree::EditLabel(int index) {
    if (QTreeWidgetItem* item = ItemOf(index)) {
        // Making the item current is also what lets EndLabelEdit find the editor, which it looks
        // up by the current index.
        setCurrentItem(item);
        scrollToItem(item);
        editItem(item);
    }
}

bool ProjectTree::LabelEditOpen() const {
    return state() == QAbstractItemView::EditingState;
}

bool ProjectTree::EndLabelEdit(bool keep) {
    if (!LabelEditOpen()) {
        return false;
    }
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) {
        return false;
    }
    QAbstractItemDelegate* delegate = itemDelegate();
    if (keep) {
        // Plays the part of the delegate's own signals: commitData makes the view call
        // setModelData, and closeEditor then runs the view's closing and Finish. The rename has
        // therefore been carried out by the time this method returns.
        emit delegate->commitData(editor);
    }
    emit delegate->closeEditor(
        editor, keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    return true;
}

// The table tells its changes only to the tree; the editor's planes, which name their elements
// by table index, are kept in step from here.
void ProjectTree::ElementAdded(int index) {
    // Counts the record even if no item could be made for it.
    ++added_;
    AppendRecordItem(index);
    EditorFollowsAddition(index);
}

void ProjectTree::SelectRecord(int index) {
    QTreeWidgetItem* item = ItemOf(index);
    if (!item) {
        return;
    }
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    setCurrentItem(item);
    scrollToItem(item);
}

void ProjectTree::ElementFileMoved(const std::string& oldFile, const std::string& newFile) {
    EditorFollowsFileMove(oldFile, newFile);
}

// Deleting a tree item deletes its children too, so the whole branch is taken out of items_ and
// the highlight first. The slots stay, set to nullptr, because the records' numbering has not
// changed yet.
void ProjectTree::ForgetItems(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
        ForgetItems(item->child(i));
    }
    std::replace(items_.begin(), items_.end(), item, static_cast<QTreeWidgetItem*>(nullptr));
    if (highlighted_ == item) {
        highlighted_ = nullptr;
    }
}

void ProjectTree::ElementRemoving(int index) {
    EditorFollowsRemoval(index);
    QTreeWidgetItem* item = ItemOf(index);
    if (item) {
        ForgetItems(item);
        // The view may choose another current item during this delete and so emit selectionShown;
        // items_ still has its old numbering at that moment.
        delete item;
    }
    if (index >= 0 && static_cast<size_t>(index) < items_.size()) {
        // After removing record 3 of 6, the item of record 4 is found in slot 3, matching the
        // table's new indices.
        items_.erase(items_.begin() + index);  // the later records move down
    }
}

void ProjectTree::ElementRenamed(int index) {
    if (QTreeWidgetItem* item = ItemOf(index)) {
        item->setText(0, FromEngine(TreeLabel(Project[index].name)));
        // A renamed record also becomes the selected one, which shows it in the panel when
        // reactions are on.
        setCurrentItem(item);
    }
}

// Scrolls to the item where it stands; it is not given a new parent here.
void ProjectTree::ElementMoved(int index) {
    if (QTreeWidgetItem* item = ItemOf(index)) {
        scrollToItem(item);
    }
}

void ProjectTree::TreeRebuildNeeded() {
    RebuildTree();
}

void ProjectTree::keyPressEvent(QKeyEvent* event) {
    int index = RecordOf(currentItem());
    if (index >= 0 && event->key() == Qt::Key_Delete) {
        DeleteCommand(index);
        return;
    }
    if (index >= 0 && event->key() == Qt::Key_F2) {
        EditLabel(index);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ProjectTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    // Looked up after the base class has handled the event, so the answer fits the tree as it is
    // then.
    int index = RecordOf(itemAt(event->position().toPoint()));
    if (index < 0 || Project[index].IsFolder() || Project[index].Type() == TYPE_MAP) {
        // Maps open in the map editor: the main window watches double clicks on maps.
        return;
    }
    OpenRecordFile(index);
}

void ProjectTree::OpenRecordFile(int index) {
    // A copy, so the name used in the message does not depend on the table staying unchanged while
    // the file is opened.
    const std::string file = Project[index].file;
    if (!OpenElementFile(file)) {
        emit statusText(QString("Unable to open %1").arg(FromPath(file)));
    }
}

void ProjectTree::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    if (item) {
        setCurrentItem(item);
        RunTreeCommand(item, event->globalPos());
    }
}

void ProjectTree::RunTreeCommand(QTreeWidgetItem* item, const QPoint& pos) {
    int index = RecordOf(item);
    if (index >= 0) {
        ShowRecordMenu(index, pos);
    } else if (std::optional<ElementType> type = CategoryOf(item)) {
        ShowCategoryMenu(*type, pos);
    }
}

namespace {
// A popup menu's command runs once the menu has closed, as a command the menu returned.
class ChosenCommand {
  public:
    // The triggered action only stores its command. This object must outlive the menu's exec,
    // because the connection writes to it through this.
    void Offer(QAction* action, std::function<void()> command) {
        QObject::connect(action, &QAction::triggered, action,
                         [this, command] { chosen_ = command; });
    }
    void Run(QMenu& menu, const QPoint& pos) {
        // Blocks until the menu closes. Dismissing it without a choice leaves chosen_ empty, and
        // nothing runs.
        menu.exec(pos);
        if (chosen_) {
            chosen_();
        }
    }

  private:
    std::function<void()> chosen_;
};
}  // namespace

void ProjectTree::ShowRecordMenu(int index, const QPoint& pos) {
    QMenu menu(this);
    menu.setObjectName("recordMenu");
    ChosenCommand chosen;
    // Works on a copy of the record, and the commands capture names and indices by value, so they
    // hold no reference into the table.
    const Element record = Project[index];
    if (record.IsFolder()) {
        QMenu* defaults = menu.addMenu("Default folder for...");
        for (const auto& [label, type] : kDefaultFolderEntries) {
            QAction* action = defaults->addAction(label);
            action->setCheckable(true);
            // Default folders are matched by name, so the tick shows whether this folder's name is
            // the one stored for the type.
            action->setChecked(DefFolder[type] == record.name);
            chosen.Offer(action, [type, name = record.name] { SetDefaultFolder(type, name); });
        }
        chosen.Offer(menu.addAction("Rename"), [this, index] { EditLabel(index); });
        chosen.Offer(menu.addAction("Delete"), [index] { DeleteCommand(index); });
        chosen.Run(menu, pos);
        return;
    }
    if (ElementFileExists(record.file)) {
        chosen.Offer(menu.addAction("View the code"), [this, index] { OpenRecordFile(index); });
    } else {
        menu.addAction("File not found")->setEnabled(false);
    }
    if (record.Type() == TYPE_MAP) {
        chosen.Offer(menu.addAction("Edit"), [this, index] { emit editRequested(index); });
        chosen.Offer(menu.addAction("Export as TMX..."),
                     [index] { ExportElementWithDialog(index); });
    }
    if (ElementFileExists(record.base)) {
        chosen.Offer(menu.addAction("Base file"), [this, base = record.base] {
            if (!OpenElementFile(base)) {
                emit statusText(QString("Unable to open %1").arg(FromPath(base)));
            }
        });
    }
    menu.addSeparator();
    chosen.Offer(menu.addAction("Duplicate"), [this, index] {
        DuplicateElement(index);
        if (Project.count() > 0) {
            // Opens the label of the table's last record, since new records are appended at the
            // end.
            EditLabel(Project.count() - 1);
        }
    });
    // Qt shows the text after the tab in the menu's shortcut column but registers no shortcut; the
    // real keys are handled in keyPressEvent.
    chosen.Offer(menu.addAction("Rename\t   F2"), [this, index] { EditLabel(index); });
    chosen.Offer(menu.addAction("Delete\t   Del"), [index] { DeleteCommand(index); });
    chosen.Offer(menu.addAction("Properties"), [this, index] { emit propertiesRequested(index); });
    chosen.Run(menu, pos);
}

void ProjectTree::ShowCategoryMenu(ElementType type, const QPoint& pos) {
    QMenu menu(this);
    menu.setObjectName("categoryMenu");
    ChosenCommand chosen;
    bool anySet = std::any_of(DefFolder.begin(), DefFolder.end(),
                              [](const std::string& slot) { return !slot.empty(); });
    // Three cases: this type has its own folder, which is named and can be restored; only other
    // types have one, which leaves "Restore all folders"; or none has, and just the ticked
    // "Folder: Ok" appears. That line is disabled and also appears in the second case.
    if (!DefFolder[type].empty()) {
        chosen.Offer(menu.addAction("Restore default folder"),
                     [type] { RestoreDefaultFolder(type); });
        chosen.Offer(menu.addAction("Restore all folders"), [] { RestoreAllFolders(); });
        menu.addSeparator();
        menu.addAction("Current folder: " + FromEngine(DefFolder[type]))->setEnabled(false);
    } else {
        if (anySet) {
            chosen.Offer(menu.addAction("Restore all folders"), [] { RestoreAllFolders(); });
            menu.addSeparator();
        }
        QAction* ok = menu.addAction("Folder: Ok");
        ok->setCheckable(true);
        ok->setChecked(true);
        ok->setEnabled(false);
    }
    chosen.Run(menu, pos);
}

// Replaces Qt's version, which removes the dragged rows after a move; here the table decides what
// moves. Categories are not in items_ and so cannot be dragged.
void ProjectTree::startDrag(Qt::DropActions) {
    int index = RecordOf(currentItem());
    if (index < 0) {
        return;
    }
    dragIndex_ = index;
    auto* data = new QMimeData;
    data->setData(kRecordMimeType, QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Returns only when the drag has ended, with any drop in this tree already handled. The
    // highlight is cleared afterwards to cover a cancelled drag as well.
    drag->exec(Qt::MoveAction);
    SetDropHighlight(nullptr);
    dragIndex_ = -1;
}

// Chooses the item to highlight: a plain record stands for the folder or category that holds it,
// or for nothing at the top level. DropAt does not use this and passes on the record really under
// the pointer.
QTreeWidgetItem* ProjectTree::DropTargetItem(QTreeWidgetItem* under) const {
    int index = RecordOf(under);
    if (index >= 0 && !Project[index].IsFolder()) {
        return under->parent();
    }
    return under;
}

void ProjectTree::SetDropHighlight(QTreeWidgetItem* item) {
    if (item == highlighted_) {
        return;
    }
    // The old item compares unequal and loses its bold font, the new one gains it; either may be
    // null, and passing nullptr just clears the highlight.
    for (QTreeWidgetItem* changed : {highlighted_, item}) {
        if (changed) {
            QFont font = changed->font(0);
            font.setBold(changed == item);
            changed->setFont(0, font);
        }
    }
    highlighted_ = item;
}

void ProjectTree::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kRecordMimeType) || event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ProjectTree::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kRecordMimeType)) {
        SetDropHighlight(DropTargetItem(itemAt(event->position().toPoint())));
    }
    // Accepted at every position, without asking Qt's own per-item drop rules; dragEnterEvent has
    // already turned away other data.
    event->acceptProposedAction();
}

void ProjectTree::dragLeaveEvent(QDragLeaveEvent* event) {
    SetDropHighlight(nullptr);
    event->accept();
}

void ProjectTree::dropEvent(QDropEvent* event) {
    // The table moves a dragged record; the tree follows its notifications, not Qt's own move.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    DropAt(event->mimeData(), event->position().toPoint());
}

void ProjectTree::DropAt(const QMimeData* data, const QPoint& at) {
    SetDropHighlight(nullptr);
    // The record format is tested first, so data carrying both formats is treated as a record
    // move.
    if (!data->hasFormat(kRecordMimeType)) {
        if (data->hasUrls()) {
            AddDroppedUrls(data->urls());
        }
        return;
    }
    bool ok = false;
    int dragged = data->data(kRecordMimeType).toInt(&ok);
    if (!ok) {
        return;
    }
    QTreeWidgetItem* under = itemAt(at);
    DropTarget target;
    // Empty space is a target of its own, passed on as NoItem; an item that is neither category
    // nor known record ends the drop.
    if (!under) {
        target.kind = DropTarget::NoItem;
    } else if (std::optional<ElementType> type = CategoryOf(under)) {
        target.kind = DropTarget::Category;
        target.category = *type;
    } else {
        target.kind = DropTarget::Record;
        target.index = RecordOf(under);
        if (target.index < 0) {
            return;
        }
    }
    MoveByDrop(dragged, target);
}

bool AddDroppedUrls(const QList<QUrl>& urls) {
    bool added = false;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            // The call stands before "|| added" on purpose: the other way round, short-circuiting
            // would skip every file after the first success. URLs that are not local files are
            // passed over.
            added = AddDroppedFile(ToPath(url.toLocalFile())) || added;
        }
    }
    return added;
}
