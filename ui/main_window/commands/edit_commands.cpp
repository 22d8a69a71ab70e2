// The commands on folders and records: the record editor, delete, new
// folder and rename, switch, the internal copy, cut and paste, and undo.

#include <QItemSelection>
#include <QStackedWidget>
#include <QTreeView>
#include <QTreeView>

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/main_window/record_cells.h"
#include "app/main_window/tree_commands.h"
#include "engine/base.h"
#include "engine/fields.h"
#include "engine/password.h"
#include "ui/main_window/main_window.h"
#include "ui/models/database_tree_model.h"
#include "ui/models/record_list_model.h"

namespace corvane {

namespace {

// The key the tree model gives a folder node (see TDatabaseTreeModel::KeyOf).
QString FolderKey(TDatabaseTreeModel& model, const TPwdBase& base, const TGuid& folderId) {
  // The database's root folder shares its database's key. Any other folder's key is "folder:", the
  // folder id, a colon, and the database key without its "database:" prefix; for a database key
  // "database:abc" that gives "folder:<id>:abc".
  if (folderId == base.Guid) return model.KeyOf(model.IndexOfDatabase(base));
  const QString databaseKey = model.KeyOf(model.IndexOfDatabase(base));
  return QStringLiteral("folder:") + QString::fromStdString(folderId.ToString()) + ':' +
         databaseKey.mid(QStringLiteral("database:").size());
}

// The text of the record's first column that is not empty: how a question
// names one record.
std::string RecordName(const TPwdPassword& record) {
  // A record without an effective structure has no name. VisibleColumn returning null ends the
  // walk, and with no non-empty column the name is empty.
  const TPwdFieldsList* structure = record.EffectiveStructure();
  if (!structure) return {};
  for (int i = 0; const TPwdField* field = structure->VisibleColumn(i); ++i)
    if (std::string text = RecordCellText(record, *field); !text.empty()) return text;
  return {};
}

}  // namespace

// An empty `selectKey` keeps the node that Remember found selected. A non-empty `records` replaces
// the remembered list selection, and its first id becomes the focused record. Restore rebuilds the
// tree around these, and UpdateActions then matches the enabling to the result.
void TMainWindow::ShowAgain(const QString& selectKey, const std::vector<TGuid>& records) {
  TMemory memory = Remember();
  if (!selectKey.isEmpty()) memory.selected = selectKey;
  if (!records.empty()) {
    memory.records = records;
    memory.focused = records.front();
  }
  Restore(memory);
  UpdateActions();
}

// Selects the rows of `records` across every column, and the first row found becomes current. When
// none of them is in the list and `fallbackRow` is not negative, the fallback row is selected
// instead, clamped to the last row: fallback 5 in a list of 3 rows gives row 2. With no match and
// no fallback, or an empty list, nothing changes.
void TMainWindow::SelectRecords(const std::vector<TGuid>& records, int fallbackRow) {
  QItemSelection selection;
  int first = -1;
  for (int row : listModel_->RowsOf({records.begin(), records.end()})) {
    selection.select(listModel_->index(row, 0), listModel_->index(row, std::max(listModel_->columnCount() - 1, 0)));
    if (first < 0) first = row;
  }
  if (first < 0 && fallbackRow >= 0 && listModel_->rowCount() > 0) {
    first = std::min(fallbackRow, listModel_->rowCount() - 1);
    selection.select(listModel_->index(first, 0), listModel_->index(first, std::max(listModel_->columnCount() - 1, 0)));
  }
  if (first < 0) return;
  // NoUpdate moves the current row without touching the selection; the ClearAndSelect that follows
  // then replaces the whole selection.
  list_->selectionModel()->setCurrentIndex(listModel_->index(first, 0), QItemSelectionModel::NoUpdate);
  list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(listModel_->index(first, 0));
}

void TMainWindow::RecordEditor(TRecordEditMode mode) {
  TPwdBase* base = CurrentDatabase();
  // New works without a record. Edit uses the edited record's own parent folder, while New and
  // Clone use the folder selected in the tree. The editor is not opened without a database and
  // folder, nor without a record for Clone and Edit.
  TPwdPassword* record = mode == TRecordEditMode::New ? nullptr : CurrentRecord();
  TPwdFolder* folder = mode == TRecordEditMode::Edit && record ? record->ParentFolder() : CurrentFolder();
  if (!base || !folder || (mode != TRecordEditMode::New && !record)) return;
  bool confirmed = false;
  RunCommand([&] { confirmed = EditRecordDialog(this, *base, *folder, record, mode); });
  if (confirmed) ShowAgain();
}

void TMainWindow::DeleteSelected() {
  // The pane that has the focus decides: records in the list, or the database or folder selected
  // in the tree.
  if (focus_ == TPaneFocus::List)
    DeleteRecords();
  else if (treeModel_->KindOf(tree_->currentIndex()) == TDatabaseTreeModel::TNodeKind::Database)
    DeleteDatabase();
  else
    DeleteFolder();
}

void TMainWindow::DeleteFolder() {
  TPwdBase* base = CurrentDatabase();
  TPwdFolder* folder = CurrentFolder();
  // The root folder is the database itself and is never deleted here.
  if (!base || !folder || folder == base) return;
  const TGuid id = folder->Guid;
  TPwdFolder* parent = folder->ParentFolder();
  // The parent's key is worked out before the command, while the folder still exists. After a
  // deletion the parent is selected; on failure the empty key keeps the current selection.
  const QString parentKey = parent ? FolderKey(*treeModel_, *base, parent->Guid) : QString();
  bool deleted = false;
  RunCommand([&] { deleted = DeleteFolderCommand(*base, id); });
  ShowAgain(deleted ? parentKey : QString());
}

void TMainWindow::DeleteRecords() {
  TPwdBase* base = CurrentDatabase();
  const std::vector<TGuid> records = SelectedRecordIds();
  if (!base || records.empty()) return;
  // SelectedRecordIds is in row order, so this is the topmost selected row, and its record names
  // the deletion in the question.
  const int firstRow = listModel_->RowOf(records.front());
  const TPwdPassword* first = listModel_->RecordAt(firstRow);
  const std::string name = first ? RecordName(*first) : std::string();
  std::size_t deleted = 0;
  RunCommand([&] { deleted = DeleteRecordsCommand(*base, records, name); });
  // Nothing was deleted, for example because the question was refused: the list stays as it was.
  if (deleted == 0) return;
  TMemory memory = Remember();
  // The remembered selection and focus are cleared so that Restore does not look for records that
  // are gone.
  memory.records.clear();
  memory.focused.reset();
  Restore(memory);
  // The record now at the place of the first deleted one (or the last).
  SelectRecords({}, firstRow);
  UpdateActions();
}

void TMainWindow::NewFolder() {
  TPwdBase* base = CurrentDatabase();
  TPwdFolder* parent = CurrentFolder();
  if (!base || !parent) return;
  const TGuid parentId = parent->Guid;
  TGuid created;
  // A failed command leaves the tree as it is. Otherwise the new folder is selected, its parent
  // expanded and its name editor opened, so the new folder can be named at once.
  if (!RunCommand([&] { created = NewFolderCommand(*base, parentId); })) return;
  ShowAgain(FolderKey(*treeModel_, *base, created));
  const QModelIndex node = tree_->currentIndex();
  tree_->expand(node.parent());
  tree_->setFocus();
  tree_->edit(node);
  UpdateActions();
}

void TMainWindow::StartRename() {
  const QModelIndex node = tree_->currentIndex();
  // Only real folder nodes are renamed; the database root, virtual nodes and empty space are
  // ignored.
  if (treeModel_->KindOf(node) != TDatabaseTreeModel::TNodeKind::Folder) return;
  tree_->setFocus();
  tree_->edit(node);
  UpdateActions();
}

void TMainWindow::FolderRenamed(const QModelIndex& index, const QString& name) {
  TPwdBase* base = treeModel_->DatabaseOf(index);
  TPwdFolder* folder = treeModel_->FolderOf(index);
  if (!base || !folder) return;
  const TGuid id = folder->Guid;
  // The key is taken before the rename, because the index no longer holds once the tree is
  // rebuilt.
  const QString key = treeModel_->KeyOf(index);
  const bool renamed = RunCommand([&] { RenameFolderCommand(*base, id, name.toStdString()); });
  // Sorted into its new place and selected again, once the editor is gone.
  QMetaObject::invokeMethod(
      this,
      [this, key, renamed] {
        if (renamed) ShowAgain(key);
        UpdateActions();
      },
      Qt::QueuedConnection);
}

void TMainWindow::FolderProperties() {
  TPwdBase* base = CurrentDatabase();
  TPwdFolder* folder = CurrentFolder();
  // The root has no folder properties of its own here; the database's properties serve.
  if (!base || !folder || folder == base) return;
  bool confirmed = false;
  RunCommand([&] { confirmed = FolderPropertiesDialog(this, *base, *folder); });
  if (confirmed) ShowAgain();
}

void TMainWindow::SwitchFocus() {
  // Focus moves to the list only while the list is shown; otherwise the tree gets it.
  if (focus_ == TPaneFocus::Tree && right_->currentWidget() == list_) {
    list_->setFocus();
    focus_ = TPaneFocus::List;
    // A list entered with nothing selected selects its current row, or row 0 when there is none,
    // so the commands have a record to act on.
    if (list_->selectionModel()->selectedRows().isEmpty() && listModel_->rowCount() > 0) {
      const int row = std::max(list_->currentIndex().row(), 0);
      SelectRecords({}, row);
    }
  } else {
    tree_->setFocus();
    focus_ = TPaneFocus::Tree;
  }
}

void TMainWindow::CopyItems(bool cut) {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  // The internal clipboard remembers the database, the items and whether this is a cut. From the
  // list these are the selected records; from the tree, the selected folder. The root folder gives
  // no items.
  internalClipboard_ = {base->Guid, {}, cut};
  if (focus_ == TPaneFocus::List) {
    internalClipboard_.items = SelectedRecordIds();
  } else if (TPwdFolder* folder = CurrentFolder(); folder && folder != base) {
    internalClipboard_.items = {folder->Guid};
  }
  // Only records cut from the list are marked in the list model; a copy or a folder clears the
  // marks.
  listModel_->SetCutRecords(cut && focus_ == TPaneFocus::List ? internalClipboard_.items : std::vector<TGuid>{});
}

void TMainWindow::Paste() {
  TPwdBase* base = CurrentDatabase();
  TPwdFolder* folder = CurrentFolder();
  // Nothing is pasted onto the expired or found node, which is not a real folder.
  if (!base || !folder || !RealNodeSelected()) return;
  const TGuid targetId = folder->Guid;
  const QString targetKey = treeModel_->KeyOf(tree_->currentIndex());
  std::vector<TGuid> pasted;
  RunCommand([&] { pasted = PasteCommand(internalClipboard_, *base, targetId); });
  // When PasteCommand leaves the internal clipboard empty, the cut marks in the list are cleared.
  if (internalClipboard_.Empty()) listModel_->SetCutRecords({});
  ShowAgain(targetKey);
  SelectRecords(pasted);
  UpdateActions();
}

void TMainWindow::Undo() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  std::optional<TGuid> restored;
  RunCommand([&] { restored = UndoCommand(*base); });
  // Undo may restore a folder, a record or nothing findable. A folder gets selected; for a record,
  // its folder is selected and the record is selected in the list with the focus there; otherwise
  // the tree is just shown again.
  TPwdItem* item = restored ? base->FindItem(*restored) : nullptr;
  if (item && item->IsFolder()) {
    ShowAgain(FolderKey(*treeModel_, *base, item->Guid));
  } else if (item) {
    const TPwdFolder* parent = item->ParentFolder();
    ShowAgain(parent ? FolderKey(*treeModel_, *base, parent->Guid) : QString());
    SelectRecords({item->Guid});
    list_->setFocus();
  } else {
    ShowAgain();
  }
  UpdateActions();
}

}  // namespace corvane
