/*
 * Runs the main window: a tree of databases beside or above a stacked area that shows either the
 * record list or the information panel. The constructor builds the actions, the panes and then the
 * menus, and queues StartUp for when the event loop runs. Each command goes through RunCommand,
 * which shows any exception as a message, and UpdateActions then sets the enabling from the
 * current selection. Tree rebuilds keep their state through Remember and Restore, which hold nodes
 * by string key. A timer polls the watched folders and runs the automatic close, and several paths
 * share one deferred refresh.
 */
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>
#include <unordered_set>

#include "app/backup/backup.h"
#include "app/backup/restore.h"
#include "app/front_end/busy_cursor.h"
#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"
#include "app/locations/folder_watch_poll.h"
#include "app/locations/known_databases.h"
#include "app/main_window/field_copy.h"
#include "app/main_window/header_sort.h"
#include "app/main_window/messages.h"
#include "app/main_window/shutdown.h"
#include "app/session/close.h"
#include "app/session/expired.h"
#include "app/session/modal.h"
#include "app/session/open.h"
#include "app/session/properties.h"
#include "app/session/save.h"
#include "app/settings/runtime_settings.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/error.h"
#include "ui/main_window/information_panel_widget.h"
#include "ui/main_window/record_list_delegate.h"
#include "ui/main_window/system_clipboard.h"
#include "ui/models/database_tree_model.h"
#include "ui/models/record_list_model.h"
#include "ui/resources/image_list.h"
#include "ui/widgets/control_names.h"

namespace corvane {

namespace {


}  // namespace

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent), treeModel_(new TDatabaseTreeModel(this)), listModel_(new TRecordListModel(this)) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(Text(smainwindow_caption));
  setWindowIcon(ApplicationIcon());
  BuildActions();
  BuildPanes();
  BuildMenusAndToolbar();
  try {
    // A failing load keeps the default sizes; they are applied later by ApplyOrientation.
    sizes_ = LoadSplitterSizes();
  } catch (const TError&) {
    // No settings store: the default sizes serve.
  }
  resize(860, 560);

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, &TMainWindow::TimerTick);
  timer_->start();
  // Queued, so StartUp runs only once the event loop runs, after construction is complete.
  QMetaObject::invokeMethod(this, &TMainWindow::StartUp, Qt::QueuedConnection);
}

TMainWindow::~TMainWindow() {
  // Sizes are saved only when ApplyOrientation has applied them. The current tree size is first
  // stored into the slot of the orientation now shown.
  if (!sizesApplied_) return;
  (orientation_ == TSplitterOrientation::SideBySide ? sizes_.width : sizes_.height) = TreeSize();
  try {
    SaveSplitterSizes(sizes_);
  } catch (const TError&) {
    // The sizes are not worth a message at exit.
  }
}

// ---------------------------------------------------------------------------
// Building

void TMainWindow::BuildActions() {
  actions_ = BuildActionTable(*this);
  clipboard_ = new TSystemClipboard(this);
  // Installed so that session code calling EditDatabaseProperties opens the dialog with this
  // window as its parent.
  SetDatabasePropertiesEditor(
      [this](TPwdBase& base, bool fromLogging) { return EditDatabasePropertiesDialog(this, base, fromLogging); });
}

void TMainWindow::ConnectCommands() {
  // Every command handler is followed by UpdateActions, so the enabling reflects what the command
  // changed.
  const auto on = [this](TAction action, auto handler) {
    connect(actions_[action], &QAction::triggered, this, [this, handler] {
      handler();
      UpdateActions();
    });
  };
  on(TAction::NewDatabase, [this] { NewDatabase(); });
  on(TAction::Open, [this] { OpenSelected(); });
  on(TAction::Close, [this] { CloseSelected(); });
  on(TAction::Save, [this] { SaveSelected(); });
  on(TAction::SaveAll, [this] { SaveAll(); });
  on(TAction::Properties, [this] { EditProperties(); });
  on(TAction::Backup, [this] {
    if (TPwdBase* base = CurrentDatabase()) RunCommand([base] { BackupCommand(*base); });
  });
  on(TAction::Restore, [this] {
    std::optional<std::string> restored;
    RunCommand([&] { restored = RestoreCommand(); });
    // A restored file is shown and selected; otherwise, including on failure, the databases are
    // rescanned and checked for changes.
    if (restored)
      ShowFile(*restored);
    else
      RefreshAll(true, true);
  });
  on(TAction::Synchronize, [this] { Synchronize(); });
  on(TAction::Repair, [this] { Repair(); });
  on(TAction::NewRecord, [this] { RecordEditor(TRecordEditMode::New); });
  on(TAction::CloneRecord, [this] { RecordEditor(TRecordEditMode::Clone); });
  on(TAction::EditRecord, [this] { RecordEditor(TRecordEditMode::Edit); });
  on(TAction::Delete, [this] { DeleteSelected(); });
  on(TAction::NewFolder, [this] { NewFolder(); });
  on(TAction::RenameFolder, [this] { StartRename(); });
  on(TAction::FolderProperties, [this] { FolderProperties(); });
  on(TAction::Options, [this] { Options(); });
  on(TAction::Switch, [this] { SwitchFocus(); });
  on(TAction::Copy, [this] { CopyItems(false); });
  on(TAction::Cut, [this] { CopyItems(true); });
  on(TAction::Paste, [this] { Paste(); });
  on(TAction::Undo, [this] { Undo(); });
  // "Action log..." has no command on this system; it is enabled like the others.
  on(TAction::LogonAsUser, [this] { LogonAsUser(); });
  on(TAction::Logoff, [this] { LogoffUser(); });
  on(TAction::SetupColumns, [this] { SetupColumnsCommand(); });
  on(TAction::CustomizeFields, [this] { CustomizeFields(); });
  on(TAction::Search, [this] { FocusSearch(); });
  on(TAction::About, [this] { About(); });
  connect(actions_.refresh, &QAction::triggered, this, [this] { RefreshAll(true, false); });
  connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
  connect(actions_.copyUserName, &QAction::triggered, this, [this] { CopyUserNameOrPassword(false); });
  connect(actions_.copyPassword, &QAction::triggered, this, [this] { CopyUserNameOrPassword(true); });
  // The soft key picks its command at click time through MirroredAction and triggers it: New
  // database, Open or Switch.
  connect(actions_.softKey, &QAction::triggered, this, [this] {
    const TPwdBase* base = CurrentDatabase();
    actions_[MirroredAction(base != nullptr, base && IsDatabaseOpen(*base))]->trigger();
  });
}

void TMainWindow::BuildPanes() {
  tree_ = new QTreeView;
  tree_->setObjectName(QStringLiteral("databaseTree"));
  tree_->setAccessibleName(tr("Databases"));
  tree_->setModel(treeModel_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every change of the tree's current node shows that node's records or the information panel.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainWindow::NodeSelected);
  connect(tree_, &QTreeView::expanded, this, &TMainWindow::NodeExpanded);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // F2 runs "Rename folder"
  // The model reports the renamed folder by key, which is turned back into an index here.
  connect(treeModel_, &TDatabaseTreeModel::folderRenamed, this,
          [this](const QString& key, const QString& name) { FolderRenamed(treeModel_->IndexOfKey(key), name); });

  list_ = new QTreeView;
  list_->setObjectName(QStringLiteral("recordList"));
  list_->setAccessibleName(tr("Records"));
  list_->setModel(listModel_);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setItemDelegate(new TRecordListDelegate(list_));
  list_->header()->setSectionsClickable(true);
  list_->header()->setSortIndicatorShown(true);
  // Every column keeps the width it was given: a stretched last column
  // would be a width the person never chose.
  list_->header()->setStretchLastSection(false);
  // A click on a header section sorts by that column; resizing or moving a section stores the
  // layout.
  connect(list_->header(), &QHeaderView::sectionClicked, this, &TMainWindow::HeaderClicked);
  connect(list_->header(), &QHeaderView::sectionResized, this, &TMainWindow::HeaderChanged);
  connect(list_->header(), &QHeaderView::sectionMoved, this, &TMainWindow::HeaderChanged);
  list_->header()->setSectionsMovable(true);
  // Each change of the list's selection or current row updates the enabling.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TMainWindow::UpdateActions);
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainWindow::UpdateActions);

  panel_ = new TInformationPanelWidget;
  connect(panel_, &TInformationPanelWidget::linkActivated, this, &TMainWindow::LinkActivated);

  // The list and the panel share the right-hand area. Whether the list is the current widget
  // decides whether record commands and record selections apply.
  right_ = new QStackedWidget;
  right_->setObjectName(QStringLiteral("recordArea"));
  right_->addWidget(list_);
  right_->addWidget(panel_);

  splitter_ = new QSplitter;
  splitter_->setObjectName(QStringLiteral("splitter"));
  splitter_->addWidget(tree_);
  splitter_->addWidget(right_);
  // Neither pane can be collapsed, and extra space goes only to the right-hand area, so the tree
  // keeps its size when the window grows.
  splitter_->setChildrenCollapsible(false);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
}

void TMainWindow::BuildMenusAndToolbar() {
  const auto menu = [this](const QString& title, const char* name) {
    QMenu* result = menuBar()->addMenu(title);
    result->setObjectName(QLatin1String(name));
    return result;
  };
  const auto add = [this](QMenu* target, std::initializer_list<TAction> actions) {
    for (TAction action : actions) target->addAction(actions_[action]);
  };
  using A = TAction;
  QMenu* database = menu(tr("&Database"), "databaseMenu");
  add(database, {A::NewDatabase, A::Open, A::Close});
  database->addSeparator();
  add(database, {A::Save, A::SaveAll});
  database->addSeparator();
  add(database, {A::Properties, A::Backup, A::Restore, A::Synchronize, A::Repair});
  database->addSeparator();
  add(database, {A::LogonAsUser, A::Logoff});
  database->addSeparator();
  database->addAction(actions_.refresh);
  database->addAction(actions_.exit);

  QMenu* edit = menu(tr("&Edit"), "editMenu");
  add(edit, {A::NewRecord, A::CloneRecord, A::EditRecord, A::Delete});
  edit->addSeparator();
  add(edit, {A::NewFolder, A::RenameFolder, A::FolderProperties});
  edit->addSeparator();
  add(edit, {A::Copy, A::Cut, A::Paste, A::Undo});
  edit->addSeparator();
  add(edit, {A::Search, A::Switch});

  // The copy menu is filled only when it opens, from the record focused at that moment.
  copyMenu_ = menu(tr("&Copy to clipboard"), "copyToClipboardMenu");
  connect(copyMenu_, &QMenu::aboutToShow, this, &TMainWindow::RebuildCopyMenu);

  QMenu* tools = menu(tr("&Tools"), "toolsMenu");
  add(tools, {A::Options, A::SetupColumns, A::CustomizeFields, A::ActionLog});
  tools->addSeparator();
  add(tools, {A::About});

  QToolBar* toolbar = addToolBar(tr("Toolbar"));
  toolbar->setObjectName(QStringLiteral("toolbar"));
  toolbar->setIconSize(QSize(16, 16));
  toolbar->setMovable(false);
  toolbar->addAction(actions_.softKey);
  toolbar->addSeparator();
  for (A action : {A::Save, A::NewFolder, A::NewRecord, A::EditRecord, A::Delete}) toolbar->addAction(actions_[action]);
  toolbar->addAction(actions_.copyPassword);
  toolbar->addAction(actions_.refresh);
  toolbar->addSeparator();
  toolbar->addAction(actions_[A::Search]);
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("searchBox"));
  search_->setAccessibleName(tr("Search"));
  search_->setPlaceholderText(tr("Search"));
  search_->setClearButtonEnabled(true);
  search_->setMaximumWidth(220);
  toolbar->addWidget(search_);
  // Enter searches; clearing the box ends the search and takes its results away.
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty()) EndSearch();
  });

  treeMenu_ = new QMenu(this);
  treeMenu_->setObjectName(QStringLiteral("treePopupMenu"));
  add(treeMenu_, {A::Open, A::Close, A::Save});
  treeMenu_->addSeparator();
  add(treeMenu_, {A::NewFolder, A::RenameFolder, A::Delete});
  treeMenu_->addSeparator();
  add(treeMenu_, {A::Copy, A::Cut, A::Paste});
  treeMenu_->addSeparator();
  add(treeMenu_, {A::FolderProperties, A::CustomizeFields, A::Properties});

  listMenu_ = new QMenu(this);
  listMenu_->setObjectName(QStringLiteral("listPopupMenu"));
  add(listMenu_, {A::EditRecord, A::NewRecord, A::CloneRecord, A::Delete});
  listMenu_->addSeparator();
  listMenu_->addAction(actions_.copyUserName);
  listMenu_->addAction(actions_.copyPassword);
  listMenu_->addSeparator();
  add(listMenu_, {A::Copy, A::Cut, A::Paste});
  listMenu_->addSeparator();
  add(listMenu_, {A::SetupColumns});

  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click acts on what is under the pointer, as elsewhere on the desktop.
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on a node makes it current; on empty space the current node stays. In both
    // cases the tree counts as focused for the menu's enabling.
    if (const QModelIndex node = tree_->indexAt(at); node.isValid()) tree_->setCurrentIndex(node);
    focus_ = TPaneFocus::Tree;
    UpdateActions();
    treeMenu_->popup(tree_->viewport()->mapToGlobal(at));
  });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on a row outside the selection makes that row current; on an already selected
    // row the selection of several rows stays.
    if (const QModelIndex row = list_->indexAt(at); row.isValid() && !list_->selectionModel()->isRowSelected(row.row()))
      list_->setCurrentIndex(row);
    focus_ = TPaneFocus::List;
    UpdateActions();
    listMenu_->popup(list_->viewport()->mapToGlobal(at));
  });
  // Enter (and a double click) edits the focused record where the list has
  // the focus; in the search box Enter searches.
  connect(list_, &QAbstractItemView::activated, this, [this] {
    if (actions_[TAction::EditRecord]->isEnabled()) actions_[TAction::EditRecord]->trigger();
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Only focus moving into the tree or the list, including their children such as the name
    // editor, changes focus_. Focus moving elsewhere, such as the search box, keeps the last pane.
    if (now == tree_ || (now && tree_->isAncestorOf(now)))
      focus_ = TPaneFocus::Tree;
    else if (now == list_ || (now && list_->isAncestorOf(now)))
      focus_ = TPaneFocus::List;
    else
      return;
    UpdateActions();
  });
  ConnectCommands();
}

// ---------------------------------------------------------------------------
// Start-up, tree and refresh

void TMainWindow::StartUp() {
  UpdateActions();
  listModel_->Clear();
  // The first scan runs without a rescan or change check. ShowDatabases then selects the first
  // node, because the empty key matches none, and the expired-record check follows.
  RunCommand([] { RefreshDatabases(false, false); });
  ShowDatabases();
  tree_->horizontalScrollBar()->setValue(0);
  RunCommand(CheckExpiredRecords);
}

void TMainWindow::ShowDatabases(const QString& selectKey) {
  // A fresh memory: nothing expanded, no records. Restore still expands newly open databases when
  // the setting asks for it.
  TMemory memory;
  memory.selected = selectKey;
  Restore(memory);
}

TMainWindow::TMemory TMainWindow::Remember() const {
  TMemory memory;
  // Depth-first walk over expanded nodes only; the children of a collapsed node are not visited,
  // so they are not remembered as expanded.
  std::vector<QModelIndex> pending{QModelIndex()};
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    for (int row = 0; row < treeModel_->rowCount(parent); ++row) {
      const QModelIndex child = treeModel_->index(row, 0, parent);
      if (!tree_->isExpanded(child)) continue;
      memory.expanded.insert(treeModel_->KeyOf(child));
      pending.push_back(child);
    }
  }
  // Keys, not indexes, are kept, because the tree model's Rebuild invalidates every index.
  memory.selected = treeModel_->KeyOf(tree_->currentIndex());
  for (const QModelIndex& row : list_->selectionModel()->selectedRows())
    if (const TPwdPassword* record = listModel_->RecordAt(row.row())) memory.records.push_back(record->Guid);
  if (const TPwdPassword* focused = listModel_->RecordAt(list_->currentIndex().row())) memory.focused = focused->Guid;
  return memory;
}

void TMainWindow::Restore(const TMemory& memory) {
  // The top-level nodes open before the rebuild are noted, so ExpandNew expands only databases
  // opened since.
  QSet<QString> shownOpen;
  for (int row = 0; row < treeModel_->rowCount(); ++row) {
    const QModelIndex node = treeModel_->index(row, 0);
    if (!treeModel_->IsClosedDatabase(node)) shownOpen.insert(treeModel_->KeyOf(node));
  }
  // While set, NodeSelected, NodeExpanded and HeaderChanged ignore the signals that the rebuild,
  // the expansion and the selection change raise.
  restoring_ = true;
  treeModel_->Rebuild();
  for (const QString& key : memory.expanded) {
    const QModelIndex node = treeModel_->IndexOfKey(key);
    // Closed databases are not expanded, since expanding one opens it through NodeExpanded.
    if (node.isValid() && !treeModel_->IsClosedDatabase(node)) tree_->expand(node);
  }
  ExpandNew(shownOpen);
  QModelIndex selected = treeModel_->IndexOfKey(memory.selected);
  // A key that no longer resolves, such as a deleted folder's, falls back to the first top-level
  // node.
  if (!selected.isValid()) selected = treeModel_->index(0, 0);
  tree_->setCurrentIndex(selected);
  restoring_ = false;
  // The focused record is remembered under the selected node's key, and ShowRecords makes it
  // current when it fills the list.
  if (memory.focused) focusedRecords_.insert(memory.selected, *memory.focused);
  // Called directly because the selection change during the rebuild was ignored.
  NodeSelected();
  // Remembered records are selected again only when the list is shown; ids no longer in the list
  // are skipped by RowsOf.
  if (!memory.records.empty() && right_->currentWidget() == list_) {
    QItemSelection selection;
    for (int row : listModel_->RowsOf({memory.records.begin(), memory.records.end()}))
      selection.select(listModel_->index(row, 0), listModel_->index(row, std::max(listModel_->columnCount() - 1, 0)));
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }
}

void TMainWindow::ExpandNew(const QSet<QString>& shownOpen) {
  // Runs only when the expandFolders setting is on; each open database not shown open before is
  // expanded with all its folders.
  if (!RuntimeSettings().expandFolders) return;
  for (int row = 0; row < treeModel_->rowCount(); ++row) {
    const QModelIndex node = treeModel_->index(row, 0);
    if (!treeModel_->IsClosedDatabase(node) && !shownOpen.contains(treeModel_->KeyOf(node)))
      tree_->expandRecursively(node);
  }
}

void TMainWindow::RefreshAll(bool rescan, bool checkChanges) {
  const TMemory memory = Remember();
  bool changed = true;
  // When the rescan throws, `changed` stays true and the tree is still rebuilt. With
  // `checkChanges`, an unchanged scan leaves the tree as it is; without a rescan the tree is
  // always rebuilt.
  if (rescan) RunCommand([&] { changed = RefreshDatabases(true, checkChanges); });
  if (changed || !checkChanges) Restore(memory);
}

void TMainWindow::ScheduleRefresh() {
  // Any number of requests before the event loop returns lead to one RefreshAll.
  if (refreshPending_) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshPending_ = false;
        RefreshAll(false, false);
      },
      Qt::QueuedConnection);
}

bool TMainWindow::ShowFile(const std::string& fileName) {
  TPwdBase* base = nullptr;
  // A file that cannot be shown raises an error, which RunCommand shows.
  RunCommand([&] {
    base = ShowFileForThisRun(fileName);
    if (!base) throw TError(FormatMessage(sdatabasefilenotfound, fileName));
  });
  if (base) {
    // The first Restore rebuilds the tree so the database's node exists; the second selects it.
    TMemory memory = Remember();
    Restore(memory);
    memory.selected = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
    Restore(memory);
  }
  // The window comes to the front whether or not the file could be shown.
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->BringToFront();
  return base != nullptr;
}

void TMainWindow::HandleInstanceMessage(const TInstanceMessage& message) {
  switch (message.kind) {
    case TInstanceMessage::TKind::Posted:
      if (message.message == kActiveSyncMessage) HandleActiveSync(this);
      break;
    case TInstanceMessage::TKind::BringToFront:
      if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->BringToFront();
      break;
    case TInstanceMessage::TKind::OpenFile:
      ShowFile(message.path);
      break;
  }
}

// ---------------------------------------------------------------------------
// Selection

TPwdBase* TMainWindow::CurrentDatabase() const { return treeModel_->DatabaseOf(tree_->currentIndex()); }

TPwdFolder* TMainWindow::CurrentFolder() const { return treeModel_->FolderOf(tree_->currentIndex()); }

TPwdPassword* TMainWindow::CurrentRecord() const { return listModel_->RecordAt(list_->currentIndex().row()); }

void TMainWindow::NodeSelected() {
  if (restoring_) return;
  TPwdBase* base = CurrentDatabase();
  // ShowsRecordList decides between the record list and the information panel for the selected
  // database, or for no database.
  if (ShowsRecordList(base))
    ShowRecords(*base);
  else
    ShowInformation(base);
  UpdateActions();
}

void TMainWindow::ShowRecords(TPwdBase& base) {
  const QModelIndex node = tree_->currentIndex();
  const QString key = treeModel_->KeyOf(node);
  // The node's kind decides the list's content: the expired records, the search results, the
  // selected folder's records, or nothing.
  if (treeModel_->KindOf(node) == TDatabaseTreeModel::TNodeKind::Expired) {
    listModel_->ShowExpired(base);
  } else if (treeModel_->KindOf(node) == TDatabaseTreeModel::TNodeKind::Found) {
    listModel_->ShowFound(base, foundRecords_);
  } else if (TPwdFolder* folder = CurrentFolder()) {
    listModel_->ShowFolder(base, *folder);
  } else {
    listModel_->Clear();
  }
  // The columns are built anew for the shown structure, not kept from the previous node.
  ApplyListColumns(false);
  if (TPwdFolder* folder = listModel_->Folder()) {
    list_->header()->setSortIndicator(listModel_->ColumnOf(folder->ActiveSortColumn()),
                                      folder->ActiveSortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  } else {
    // Without a folder, as for expired or found records, no sort indicator is shown.
    list_->header()->setSortIndicator(-1, Qt::AscendingOrder);
  }
  // The row remembered for this node is used when its record is still in the list; otherwise row
  // 0. A missing record gives a negative row, which std::max replaces with 0; an empty list gives
  // -1 and no current row.
  int row = listModel_->rowCount() > 0 ? 0 : -1;
  if (const auto focused = focusedRecords_.constFind(key); focused != focusedRecords_.constEnd())
    row = std::max(listModel_->RowOf(*focused), row);
  if (row >= 0) {
    list_->setCurrentIndex(listModel_->index(row, 0));
    list_->scrollTo(listModel_->index(row, 0));
  }
  right_->setCurrentWidget(list_);
}

void TMainWindow::ShowInformation(TPwdBase* base) {
  listModel_->Clear();
  // The panel's links depend on the database and on whether a new database may be made now.
  panel_->Show(InformationPanelFor(base, actions_[TAction::NewDatabase]->isEnabled()));
  right_->setCurrentWidget(panel_);
}

TActionSelection TMainWindow::Selection() const {
  TActionSelection selection;
  selection.database = CurrentDatabase();
  selection.folder = CurrentFolder();
  selection.virtualNode = !RealNodeSelected();
  selection.focus = focus_;
  // Records count as selected or focused only while the list is shown.
  if (right_->currentWidget() == list_) {
    for (const QModelIndex& row : list_->selectionModel()->selectedRows())
      if (TPwdPassword* record = listModel_->RecordAt(row.row())) selection.selectedRecords.push_back(record);
    selection.focusedRecord = CurrentRecord();
  }
  // The in-place editor of a folder's name is a child of the tree.
  const QWidget* focused = QApplication::focusWidget();
  // Set when the focus is in a child of the tree, which is the in-place editor of a folder's name.
  selection.editingLabel = focused && focused != tree_ && tree_->isAncestorOf(focused);
  selection.clipboardHasItems = !internalClipboard_.Empty();
  return selection;
}

bool TMainWindow::RealNodeSelected() const {
  const TDatabaseTreeModel::TNodeKind kind = treeModel_->KindOf(tree_->currentIndex());
  // The expired and found nodes are virtual; every other kind, including an invalid index, counts
  // as real.
  return kind != TDatabaseTreeModel::TNodeKind::Expired && kind != TDatabaseTreeModel::TNodeKind::Found;
}

std::vector<TGuid> TMainWindow::SelectedRecordIds() const {
  std::vector<int> rows;
  for (const QModelIndex& row : list_->selectionModel()->selectedRows()) rows.push_back(row.row());
  // Sorting by row makes the ids run from top to bottom, whatever order the rows were selected in.
  std::sort(rows.begin(), rows.end());
  std::vector<TGuid> ids;
  for (int row : rows)
    if (const TPwdPassword* record = listModel_->RecordAt(row)) ids.push_back(record->Guid);
  return ids;
}

void TMainWindow::UpdateActions() {
  TEnabledActions enabled;
  try {
    // Any exception while working out the state leaves every action as it was.
    enabled = EnabledActions(ActionStateFor(Selection()));
  } catch (const std::exception&) {
    // A database in the middle of a change: everything stays as it was.
    return;
  }
  ApplyEnabling(actions_, enabled);
  // The copies of user name and password need such a field too.
  if (const TPwdPassword* record = CurrentRecord(); record && right_->currentWidget() == list_) {
    const std::vector<TClipboardField> fields = ClipboardFields(*record);
    if (!UserNameField(fields)) actions_.copyUserName->setEnabled(false);
    if (!PasswordField(fields)) actions_.copyPassword->setEnabled(false);
  } else {
    actions_.copyUserName->setEnabled(false);
    actions_.copyPassword->setEnabled(false);
  }
  const TPwdBase* base = CurrentDatabase();
  const QAction* mirrored = actions_[MirroredAction(base != nullptr, base && IsDatabaseOpen(*base))];
  // The soft key shows the caption of the command it stands for without "...": "New database..."
  // becomes "New database". It is enabled just when that command is.
  actions_.softKey->setText(QString(mirrored->text()).remove(QStringLiteral("...")));
  actions_.softKey->setEnabled(mirrored->isEnabled());
  // The search box is usable just when the Search command is.
  search_->setEnabled(actions_[TAction::Search]->isEnabled());
}

void TMainWindow::NodeExpanded(const QModelIndex& index) {
  // Expanding a closed database opens it, except during a Restore.
  if (restoring_ || !treeModel_->IsClosedDatabase(index)) return;
  // Opening shows windows of its own: not from inside the view's expansion.
  const QString key = treeModel_->KeyOf(index);
  // The key is kept instead of the index because the open rebuilds the tree.
  QMetaObject::invokeMethod(
      this,
      [this, key] {
        tree_->setCurrentIndex(treeModel_->IndexOfKey(key));
        OpenSelected();
      },
      Qt::QueuedConnection);
}

void TMainWindow::OpenSelected() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  bool opened = false;
  // The tree is rebuilt whether or not the open succeeded, with the database selected.
  RunCommand([&] { opened = OpenDatabase(*base); });
  TMemory memory = Remember();
  const QString key = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
  memory.selected = key;
  // The database's key is dropped from the expanded set, so Restore leaves it collapsed; it is
  // expanded only after a successful open.
  memory.expanded.remove(key);
  Restore(memory);
  if (opened) tree_->expand(treeModel_->IndexOfKey(key));
}

void TMainWindow::CloseSelected() {
  TPwdBase* base = CurrentDatabase();
  if (!base || !IsDatabaseOpen(*base)) return;
  const QString key = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
  // The database stays selected after closing, and now shows its information panel.
  RunCommand([base] { CloseDatabase(*base); });
  TMemory memory = Remember();
  memory.selected = key;
  Restore(memory);
}

void TMainWindow::SaveSelected() {
  TPwdBase* base = CurrentDatabase();
  if (!base || !IsDatabaseOpen(*base)) return;
  // The saved database is backed up first (makeBackup true), as in SaveAll.
  RunCommand([base] { SaveDatabase(*base, true); });
  UpdateActions();
}

void TMainWindow::LinkActivated(TInfoLink link) {
  switch (link) {
    case TInfoLink::OpenDatabase: actions_[TAction::Open]->trigger(); break;
    case TInfoLink::CreateDatabase: actions_[TAction::NewDatabase]->trigger(); break;
    case TInfoLink::BackupDatabase: actions_[TAction::Backup]->trigger(); break;
    case TInfoLink::RestoreDatabase: actions_[TAction::Restore]->trigger(); break;
  }
}

void TMainWindow::HeaderClicked(int section) {
  TPwdFolder* folder = listModel_->Folder();
  const std::int32_t field = listModel_->FieldNumberOf(section);
  // Columns with no field behind them, and a list without a folder, are not sorted.
  if (!folder || field < 0) return;
  TBusyCursor busy;
  const TPwdPassword* focused = CurrentRecord();
  const std::optional<TGuid> focusedId = focused ? std::optional<TGuid>(focused->Guid) : std::nullopt;
  RunCommand([&] { SortFolderByField(*folder, field); });
  listModel_->Refill();
  list_->header()->setSortIndicator(listModel_->ColumnOf(folder->ActiveSortColumn()),
                                    folder->ActiveSortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  // The focused record stays current after the sort, wherever it moved. With no focused record row
  // 0 becomes current; a row outside the list changes nothing.
  const int row = focusedId ? listModel_->RowOf(*focusedId) : 0;
  if (row >= 0 && row < listModel_->rowCount()) {
    list_->setCurrentIndex(listModel_->index(row, 0));
    list_->scrollTo(listModel_->index(row, 0));
  }
  UpdateActions();
}

// ---------------------------------------------------------------------------
// Timer and hooks

void TMainWindow::TimerTick() {
  // Guards against a second tick starting while one is still running.
  if (ticking_) return;
  ticking_ = true;
  try {
    if (PollFolderChanges()) {
      TModalPhase phase;
      RefreshAll(true, true);
    }
    // AutoCloseTick runs on every tick, after any refresh of changed folders.
    AutoCloseTick(*this);
  } catch (const std::exception& error) {
    // An error is shown and the guard is still cleared, so later ticks run.
    ShowError(error);
  }
  ticking_ = false;
}

// Both requests become the one deferred refresh, whichever database they concern.
void TMainWindow::RefreshDatabase(TPwdBase&) { ScheduleRefresh(); }

void TMainWindow::RepaintTree() { ScheduleRefresh(); }

void TMainWindow::StoreListSelection(TPwdBase& database) {
  // The focused record is remembered only when the list shows records of `database`, and under the
  // key of the selected node.
  if (listModel_->Database() != &database) return;
  if (const TPwdPassword* record = CurrentRecord())
    focusedRecords_.insert(treeModel_->KeyOf(tree_->currentIndex()), record->Guid);
}

void TMainWindow::RequestCloseAll() { closeAllRequested_ = true; }

// Stays true from RequestCloseAll until AcknowledgeCloseAll, which also completes the active sync.
bool TMainWindow::CloseAllRequested() { return closeAllRequested_; }

void TMainWindow::AcknowledgeCloseAll() {
  closeAllRequested_ = false;
  CompleteActiveSync();
}

TPwdBase* TMainWindow::SelectedDatabase() { return CurrentDatabase(); }

std::optional<std::uint32_t> TMainWindow::ClipboardValueTick() { return clipboard_->Tick(); }

void TMainWindow::DropClipboardValue() { clipboard_->Drop(); }

void TMainWindow::RefreshRecordList() { RefreshAll(false, false); }

// ---------------------------------------------------------------------------
// Window

bool TMainWindow::RunCommand(const std::function<void()>& command) {
  // Only std::exception and its subclasses are caught and shown, and the call returns false; any
  // other exception leaves this call unhandled.
  try {
    command();
    return true;
  } catch (const std::exception& error) {
    ShowError(error);
    return false;
  }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  // The window stays open when CloseDatabasesForExit refuses, for example when a database cannot
  // be closed.
  if (!CloseDatabasesForExit()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The splitter has its new size once the layout ran.
  QMetaObject::invokeMethod(this, [this] { ApplyOrientation(false); }, Qt::QueuedConnection);
}

// The size of the splitter's first pane, the tree; 0 when the splitter has no panes.
int TMainWindow::TreeSize() const {
  const QList<int> sizes = splitter_->sizes();
  return sizes.isEmpty() ? 0 : sizes.first();
}

void TMainWindow::ApplyOrientation(bool force) {
  const TSplitterOrientation wanted = ChooseSplitterOrientation(width(), height());
  // Nothing changes when the sizes are already applied and the orientation stays, unless `force`
  // is set.
  if (!force && sizesApplied_ && wanted == orientation_) return;
  // The tree's current size is kept in the slot of the outgoing orientation, so each orientation
  // keeps its own tree size.
  if (sizesApplied_) (orientation_ == TSplitterOrientation::SideBySide ? sizes_.width : sizes_.height) = TreeSize();
  orientation_ = wanted;
  const bool sideBySide = wanted == TSplitterOrientation::SideBySide;
  splitter_->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
  // The tree gets its stored size, clamped to the space left after the handle; the right-hand area
  // gets the rest, never below 0. Example: an 800-pixel splitter with a 5-pixel handle leaves 795,
  // and a tree of 250 leaves 545.
  const int available = (sideBySide ? splitter_->width() : splitter_->height()) - splitter_->handleWidth();
  const int tree = ClampTreeSize(sideBySide ? sizes_.width : sizes_.height, available);
  splitter_->setSizes({tree, std::max(available - tree, 0)});
  sizesApplied_ = true;
}

}  // namespace corvane
