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

#include "app/window_commands.h"
#include "gui/engine_text.h"

namespace {
constexpr int kKindRole = Qt::UserRole;      // 1 categories, 100 records
constexpr int kTypeRole = Qt::UserRole + 1;  // categories: their element type
constexpr int kCategoryKind = 1;
constexpr int kRecordKind = 100;
const char kRecordMime[] = "application/x-tessellatrix-record";

uintptr_t Handle(const QTreeWidgetItem* item) {
    return reinterpret_cast<uintptr_t>(item);
}

// The default-folder submenu's entries, in menu order.
constexpr std::array<std::pair<const char*, ElementType>, 5> kDefaultFolderEntries = {{
    {"tilesets", TYPE_MOSAIQUE},
    {"maps", TYPE_CARTE},
    {"palettes", TYPE_PALETTE},
    {"bitmaps", TYPE_BITMAP},
    {"lists", TYPE_LISTE},
}};
}  // namespace

// Label edits go to the element table's rename: the edit shows the full name, and the end of
// the edit (kept or discarded) is RenameElement, which also finishes a Duplicate.
class LabelDelegate : public QStyledItemDelegate {
  public:
    explicit LabelDelegate(ProjectTree* tree) : QStyledItemDelegate(tree), tree_(tree) {
        connect(this, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    if (editing_ < 0) {
                        return;
                    }
                    int index = editing_;
                    editing_ = -1;
                    if (hint == QAbstractItemDelegate::RevertModelCache || !committed_) {
                        RenameElement(index, std::string());
                    }
                });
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
        editing_ = record;
        committed_ = false;
        line->setText(FromEngine(Project[record].name));
        line->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (editing_ < 0 || !line) {
            return;
        }
        int index = editing_;
        editing_ = -1;
        committed_ = true;
        // The rename updates the item's label through the observer.
        RenameElement(index, ToEngine(line->text()));
    }

  private:
    ProjectTree* tree_;
    mutable int editing_ = -1;
    mutable bool committed_ = false;
};

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new LabelDelegate(this));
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
    SetProjectObserver(nullptr);
}

void ProjectTree::RebuildTree() {
    rebuilding_ = true;
    highlighted_ = nullptr;
    setUpdatesEnabled(false);
    clear();
    for (ElementType type : kCategoryTypes) {
        auto* item = new QTreeWidgetItem(this, {CategoryLabel(type)});
        item->setData(0, kKindRole, kCategoryKind);
        item->setData(0, kTypeRole, type);
    }
    for (Element& record : Project.records) {
        record.treeItem = 0;
    }
    for (int index : TreeBuildOrder()) {
        AppendRecordItem(index);
    }
    setCurrentItem(nullptr);
    setUpdatesEnabled(true);
    rebuilding_ = false;
}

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
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    if (parentItem) {
        parentItem->addChild(item);
    } else {
        addTopLevelItem(item);
    }
    Project[index].treeItem = Handle(item);
    return item;
}

int ProjectTree::RecordOf(const QTreeWidgetItem* item) const {
    if (!item) {
        return -1;
    }
    for (int i = 0; i < Project.count(); ++i) {
        if (Project[i].treeItem == Handle(item)) {
            return i;
        }
    }
    return -1;
}

std::optional<ElementType> ProjectTree::CategoryOf(const QTreeWidgetItem* item) const {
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
    if (index < 0 || index >= Project.count()) {
        return nullptr;
    }
    return reinterpret_cast<QTreeWidgetItem*>(Project[index].treeItem);
}

void ProjectTree::EditLabel(int index) {
    if (QTreeWidgetItem* item = ItemOf(index)) {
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
    if (keep) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else {
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    return true;
}

void ProjectTree::ElementAdded(int index) {
    AppendRecordItem(index);
}

void ProjectTree::ForgetItems(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
        ForgetItems(item->child(i));
    }
    for (Element& record : Project.records) {
        if (record.treeItem == Handle(item)) {
            record.treeItem = 0;
        }
    }
    if (highlighted_ == item) {
        highlighted_ = nullptr;
    }
}

void ProjectTree::ElementRemoving(int index) {
    QTreeWidgetItem* item = ItemOf(index);
    if (!item) {
        return;
    }
    ForgetItems(item);
    delete item;
}

void ProjectTree::ElementRenamed(int index) {
    if (QTreeWidgetItem* item = ItemOf(index)) {
        item->setText(0, FromEngine(TreeLabel(Project[index].name)));
        setCurrentItem(item);
    }
}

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
        DeleteElement(index);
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
    int index = RecordOf(itemAt(event->position().toPoint()));
    if (index < 0 || Project[index].IsFolder() || Project[index].Type() == TYPE_CARTE) {
        // Maps open in the map editor, which comes in a later version.
        return;
    }
    OpenRecordFile(index);
}

void ProjectTree::OpenRecordFile(int index) {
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

void ProjectTree::ShowRecordMenu(int index, const QPoint& pos) {
    QMenu menu(this);
    const Element record = Project[index];
    if (record.IsFolder()) {
        QMenu* defaults = menu.addMenu("Default folder for...");
        for (const auto& [label, type] : kDefaultFolderEntries) {
            QAction* action = defaults->addAction(label);
            action->setCheckable(true);
            action->setChecked(DefFolder[type] == record.name);
            connect(action, &QAction::triggered, this,
                    [type, name = record.name] { SetDefaultFolder(type, name); });
        }
        connect(menu.addAction("Rename"), &QAction::triggered, this,
                [this, index] { EditLabel(index); });
        connect(menu.addAction("Delete"), &QAction::triggered, this,
                [index] { DeleteElement(index); });
        menu.exec(pos);
        return;
    }
    if (ElementFileExists(record.file)) {
        connect(menu.addAction("View the code"), &QAction::triggered, this,
                [this, index] { OpenRecordFile(index); });
    } else {
        menu.addAction("File not found")->setEnabled(false);
    }
    if (record.Type() == TYPE_CARTE) {
        QAction* edit = menu.addAction("Edit");
        edit->setEnabled(false);
        edit->setToolTip("The map editor comes in a later version");
    }
    if (ElementFileExists(record.base)) {
        connect(menu.addAction("Base file"), &QAction::triggered, this, [this, base = record.base] {
            if (!OpenElementFile(base)) {
                emit statusText(QString("Unable to open %1").arg(FromPath(base)));
            }
        });
    }
    menu.addSeparator();
    connect(menu.addAction("Duplicate"), &QAction::triggered, this, [this, index] {
        DuplicateElement(index);
        if (Project.count() > 0) {
            EditLabel(Project.count() - 1);
        }
    });
    connect(menu.addAction("Rename\t   F2"), &QAction::triggered, this,
            [this, index] { EditLabel(index); });
    connect(menu.addAction("Delete\t   Del"), &QAction::triggered, this,
            [index] { DeleteElement(index); });
    connect(menu.addAction("Properties"), &QAction::triggered, this,
            [this, index] { emit propertiesRequested(index); });
    menu.exec(pos);
}

void ProjectTree::ShowCategoryMenu(ElementType type, const QPoint& pos) {
    QMenu menu(this);
    bool anySet = std::any_of(DefFolder.begin(), DefFolder.end(),
                              [](const std::string& slot) { return !slot.empty(); });
    if (!DefFolder[type].empty()) {
        connect(menu.addAction("Restore default folder"), &QAction::triggered, this,
                [type] { RestoreDefaultFolder(type); });
        connect(menu.addAction("Restore all folders"), &QAction::triggered, this,
                [] { RestoreAllFolders(); });
        menu.addSeparator();
        menu.addAction("Current folder: " + FromEngine(DefFolder[type]))->setEnabled(false);
    } else {
        if (anySet) {
            connect(menu.addAction("Restore all folders"), &QAction::triggered, this,
                    [] { RestoreAllFolders(); });
            menu.addSeparator();
        }
        QAction* ok = menu.addAction("Folder: Ok");
        ok->setCheckable(true);
        ok->setChecked(true);
        ok->setEnabled(false);
    }
    menu.exec(pos);
}

void ProjectTree::startDrag(Qt::DropActions) {
    int index = RecordOf(currentItem());
    if (index < 0) {
        return;
    }
    dragIndex_ = index;
    auto* data = new QMimeData;
    data->setData(kRecordMime, QByteArray::number(index));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    SetDropHighlight(nullptr);
    dragIndex_ = -1;
}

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
    if (event->mimeData()->hasFormat(kRecordMime) || event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ProjectTree::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kRecordMime)) {
        SetDropHighlight(DropTargetItem(itemAt(event->position().toPoint())));
    }
    event->acceptProposedAction();
}

void ProjectTree::dragLeaveEvent(QDragLeaveEvent* event) {
    SetDropHighlight(nullptr);
    event->accept();
}

void ProjectTree::dropEvent(QDropEvent* event) {
    SetDropHighlight(nullptr);
    const QMimeData* data = event->mimeData();
    if (!data->hasFormat(kRecordMime)) {
        if (data->hasUrls()) {
            AddDroppedUrls(data->urls());
        }
        event->acceptProposedAction();
        return;
    }
    bool ok = false;
    int dragged = data->data(kRecordMime).toInt(&ok);
    // The table moves the record; the tree follows its notifications, not Qt's own move.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!ok) {
        return;
    }
    QTreeWidgetItem* under = itemAt(event->position().toPoint());
    DropTarget target;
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
            added = AddDroppedFile(ToPath(url.toLocalFile())) || added;
        }
    }
    return added;
}
