/*
 * Builds a Qt tree model over a flat vector of nodes, where each QModelIndex carries its node's
 * position in that vector as the internal id. Slot 0 is an invisible root; Rebuild refills the
 * vector top-down through AddNode and AddFolders, and the Qt overrides (index, parent, rowCount)
 * only walk the stored parent, row and children links. A node keeps just a database file name and
 * a folder identifier, so DatabaseOf and FolderOf look the database up again on each call. KeyOf
 * turns a node into text that IndexOfKey can find after a rebuild has renumbered everything.
 */
#include "ui/models/database_tree_model.h"

#include "app/locations/known_databases.h"
#include "app/locations/path.h"
#include "app/main_window/database_tree.h"
#include "app/main_window/image_index.h"
#include "app/main_window/messages.h"
#include "app/session/expired.h"
#include "app/session/state.h"
#include "platform/codepage.h"
#include "ui/resources/image_list.h"

namespace corvane {

namespace {

// Engine text goes through MessageToUtf8 before being read as UTF-8.
QString FromEngine(const std::string& text) { return QString::fromStdString(MessageToUtf8(text)); }

}  // namespace

// The root must exist before any Rebuild, since index() and rowCount() read nodes_[0] directly.
TDatabaseTreeModel::TDatabaseTreeModel(QObject* parent) : QAbstractItemModel(parent) { nodes_.emplace_back(); }

// The new node's index is the vector size before the push and its row is its parent's child count.
// For example, a parent with two children gives the newcomer row 2. The parent is reached by index
// after push_back because a reference to it could dangle once the vector reallocates.
int TDatabaseTreeModel::AddNode(int parent, TNode node) {
  const int index = static_cast<int>(nodes_.size());
  node.parent = parent;
  node.row = static_cast<int>(nodes_[static_cast<std::size_t>(parent)].children.size());
  nodes_.push_back(std::move(node));
  nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
  return index;
}

// Adds folders depth-first: each child is attached under the index AddNode returns, then its own
// children are added beneath it, in TreeChildFolders' order.
void TDatabaseTreeModel::AddFolders(int parent, const TPwdBase& base, const TPwdFolder& folder) {
  for (const TPwdFolder* child : TreeChildFolders(folder)) {
    TNode node;
    node.kind = TNodeKind::Folder;
    node.fileName = base.FileName;
    node.folderId = child->Guid;
    node.caption = FromEngine(child->Name);
    node.icon = ItemImage(base, FolderImageIndex(child->IconIndex));
    AddFolders(AddNode(parent, std::move(node)), base, *child);
  }
}

// Today's date is taken once, so every database is checked for expired records against the same
// day.
void TDatabaseTreeModel::Rebuild() {
  beginResetModel();
  nodes_.assign(1, TNode{});
  const double today = TodaySerial();
  for (std::size_t position : TreeDatabaseOrder()) {
    const TPwdBase& base = *KnownDatabases()[position].base;
    const bool open = IsDatabaseOpen(base);
    TNode node;
    node.fileName = base.FileName;
    node.closed = !open;
    node.caption = QString::fromStdString(DatabaseCaption(base));
    node.icon = SharedImage(open ? kImageBaseOpen : kImageBaseClosed);
    const int added = AddNode(0, std::move(node));
    // A closed database gets its node but no children; hasChildren still reports children so that
    // it can be expanded.
    if (!open) continue;
    if (!ExpiredRecords(base, today).empty()) {
      TNode expired;
      expired.kind = TNodeKind::Expired;
      expired.fileName = base.FileName;
      expired.caption = QString::fromUtf8(sexpiredrecordsnode.data(), static_cast<qsizetype>(sexpiredrecordsnode.size()));
      expired.icon = SharedImage(kImageTime);
      AddNode(added, std::move(expired));
    }
    // Under an open database, rows come in this order: the Expired node, then the Found node, then
    // the folders.
    if (!searchFile_.empty() && SameFileName(base.FileName, searchFile_)) {
      TNode found;
      found.kind = TNodeKind::Found;
      found.fileName = base.FileName;
      found.caption = QString::fromUtf8(ssearchresultsnode.data(), static_cast<qsizetype>(ssearchresultsnode.size()));
      found.icon = ToolbarImage(QStringLiteral("Search16"));
      AddNode(added, std::move(found));
    }
    AddFolders(added, base, base);
  }
  endResetModel();
}

// Id 0 is the invisible root and is never a real node. An id at or past the end, such as one from
// an index made before a Rebuild that shrank the tree, gives nullptr.
const TDatabaseTreeModel::TNode* TDatabaseTreeModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  const quintptr id = index.internalId();
  return id > 0 && id < nodes_.size() ? &nodes_[id] : nullptr;
}

TPwdBase* TDatabaseTreeModel::DatabaseOf(const QModelIndex& index) const {
  const TNode* node = NodeOf(index);
  return node ? FindKnownDatabase(node->fileName) : nullptr;
}

// A database node returns the database itself as its root folder. A folder id that now names a
// non-folder item, or nothing at all, gives nullptr, as does any node of a closed database.
TPwdFolder* TDatabaseTreeModel::FolderOf(const QModelIndex& index) const {
  const TNode* node = NodeOf(index);
  TPwdBase* base = node ? FindKnownDatabase(node->fileName) : nullptr;
  if (!base || !IsDatabaseOpen(*base)) return nullptr;
  switch (node->kind) {
    case TNodeKind::Database: return base;
    case TNodeKind::Folder: {
      TPwdItem* item = base->FindItem(node->folderId);
      return item && item->IsFolder() ? static_cast<TPwdFolder*>(item) : nullptr;
    }
    case TNodeKind::Expired:
    case TNodeKind::Found: return nullptr;
  }
  return nullptr;
}

// Scans every node and returns the first Found node.
QModelIndex TDatabaseTreeModel::FoundNode() const {
  for (std::size_t i = 1; i < nodes_.size(); ++i)
    if (nodes_[i].kind == TNodeKind::Found) return createIndex(nodes_[i].row, 0, i);
  return {};
}

// An invalid or gone index reports Database, so the kind alone does not prove that the node
// exists.
TDatabaseTreeModel::TNodeKind TDatabaseTreeModel::KindOf(const QModelIndex& index) const {
  const TNode* node = NodeOf(index);
  return node ? node->kind : TNodeKind::Database;
}

bool TDatabaseTreeModel::IsClosedDatabase(const QModelIndex& index) const {
  const TNode* node = NodeOf(index);
  return node && node->kind == TNodeKind::Database && node->closed;
}

// For example, a folder node yields "folder:", then the folder's identifier, a colon and the
// file-name key; the other kinds yield their prefix followed by that key.
QString TDatabaseTreeModel::KeyOf(const QModelIndex& index) const {
  const TNode* node = NodeOf(index);
  if (!node) return {};
  const QString file = QString::fromStdString(FileNameKey(node->fileName));
  switch (node->kind) {
    case TNodeKind::Database: return QStringLiteral("database:") + file;
    case TNodeKind::Expired: return QStringLiteral("expired:") + file;
    case TNodeKind::Found: return QStringLiteral("found:") + file;
    case TNodeKind::Folder: return QStringLiteral("folder:") + QString::fromStdString(node->folderId.ToString()) + ':' + file;
  }
  return {};
}

// Builds an index for every node in turn and compares its key, so the cost grows with the size of
// the tree. An empty key matches nothing.
QModelIndex TDatabaseTreeModel::IndexOfKey(const QString& key) const {
  if (key.isEmpty()) return {};
  for (std::size_t i = 1; i < nodes_.size(); ++i) {
    const QModelIndex candidate = createIndex(nodes_[i].row, 0, i);
    if (KeyOf(candidate) == key) return candidate;
  }
  return {};
}

// Only top-level nodes are searched, because database nodes sit only there.
QModelIndex TDatabaseTreeModel::IndexOfDatabase(const TPwdBase& base) const {
  for (int child : nodes_[0].children)
    if (SameFileName(nodes_[static_cast<std::size_t>(child)].fileName, base.FileName))
      return createIndex(nodes_[static_cast<std::size_t>(child)].row, 0, static_cast<quintptr>(child));
  return {};
}

QModelIndex TDatabaseTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // An invalid parent means the invisible root. A valid one must still resolve through NodeOf, so
  // a stale index yields an invalid result.
  const std::size_t parentNode = parent.isValid() ? parent.internalId() : 0;
  if (parent.isValid() && !NodeOf(parent)) return {};
  const std::vector<int>& children = nodes_[parentNode].children;
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex TDatabaseTreeModel::parent(const QModelIndex& child) const {
  const TNode* node = NodeOf(child);
  // A top-level node has parent 0, and Qt expects an invalid index as the parent of the root's
  // children.
  if (!node || node->parent <= 0) return {};
  const TNode& parentNode = nodes_[static_cast<std::size_t>(node->parent)];
  return createIndex(parentNode.row, 0, static_cast<quintptr>(node->parent));
}

int TDatabaseTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(nodes_[0].children.size());
  if (parent.column() != 0) return 0;
  const TNode* node = NodeOf(parent);
  return node ? static_cast<int>(node->children.size()) : 0;
}

int TDatabaseTreeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() && parent.column() != 0 ? 0 : 1;
}

bool TDatabaseTreeModel::hasChildren(const QModelIndex& parent) const {
  // A closed database has no child nodes, but answering true lets the view show an expander for
  // it.
  if (IsClosedDatabase(parent)) return true;  // the plus sign that opens it
  return rowCount(parent) > 0;
}

QVariant TDatabaseTreeModel::data(const QModelIndex& index, int role) const {
  const TNode* node = NodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return node->caption;
    case Qt::DecorationRole: return node->icon;
    default: return {};
  }
}

Qt::ItemFlags TDatabaseTreeModel::flags(const QModelIndex& index) const {
  if (!NodeOf(index)) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // ItemNeverHasChildren is set only where hasChildren is false, so a closed database keeps its
  // expander.
  if (!hasChildren(index)) flags |= Qt::ItemNeverHasChildren;
  if (NodeOf(index)->kind == TNodeKind::Folder) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TDatabaseTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || KindOf(index) != TNodeKind::Folder) return false;
  // The window renames through the service and rebuilds the tree.
  emit folderRenamed(KeyOf(index), value.toString());
  // It returns false even after emitting, so the edited text is not stored here; the caption
  // changes only when the tree is rebuilt.
  return false;
}

}  // namespace corvane
