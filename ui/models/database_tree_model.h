#pragma once
// The tree of databases and folders as a Qt model: the known databases at the
// root, sorted by caption; below an open database the "Expired records" node
// (when it has expired records) and the folders its user may see, sorted at
// every level. A closed database has children to show once opened.
//
// Nodes keep identifiers, never pointers: a database by its file name, a
// folder by its identifier. Every lookup goes through the known-database
// list, so a node whose database was freed or closed meanwhile finds nothing
// instead of freed memory. Rebuild() makes the nodes anew after any change.
// Use from the thread of the user interface only.

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>

#include <string>
#include <vector>

#include "engine/base.h"

namespace corvane {

class TDatabaseTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum class TNodeKind { Database, Folder, Expired, Found };

  explicit TDatabaseTreeModel(QObject* parent = nullptr);

  // Builds every node from the known databases as they are now.
  void Rebuild();
  // The database (by file name; empty: none) whose open node gets the
  // virtual "Search results" node at the next Rebuild.
  void SetSearchDatabase(const std::string& fileName) { searchFile_ = fileName; }
  // The "Search results" node (invalid when there is none).
  QModelIndex FoundNode() const;

  // What a node refers to; nullptr when it is gone. DatabaseOf gives the
  // database of any node (the root above it).
  TPwdBase* DatabaseOf(const QModelIndex& index) const;
  // The folder of a folder node, the root folder of an open database's node;
  // nullptr otherwise.
  TPwdFolder* FolderOf(const QModelIndex& index) const;
  TNodeKind KindOf(const QModelIndex& index) const;
  // Whether the node is a closed database's, which opens when expanded.
  bool IsClosedDatabase(const QModelIndex& index) const;

  // A text that names the node across rebuilds (for the expansion and
  // selection memory), and the node it names now (invalid when none).
  QString KeyOf(const QModelIndex& index) const;
  QModelIndex IndexOfKey(const QString& key) const;
  QModelIndex IndexOfDatabase(const TPwdBase& base) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A folder's name edited in place is not taken here: folderRenamed tells
  // the window, which renames through the service.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void folderRenamed(const QString& key, const QString& name);

 private:
  struct TNode {
    TNodeKind kind = TNodeKind::Database;
    int parent = -1;  // index into nodes_; the invisible root is 0
    int row = 0;
    std::vector<int> children;
    std::string fileName;  // of the node's database
    TGuid folderId;        // folder nodes
    bool closed = false;   // database nodes
    QString caption;
    QIcon icon;
  };

  int AddNode(int parent, TNode node);
  void AddFolders(int parent, const TPwdBase& base, const TPwdFolder& folder);
  const TNode* NodeOf(const QModelIndex& index) const;

  std::vector<TNode> nodes_;
  std::string searchFile_;
};

}  // namespace corvane
