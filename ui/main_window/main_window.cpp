#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelection>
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
#include "app/main_window/header_sort.h"
#include "app/main_window/messages.h"
#include "app/main_window/shutdown.h"
#include "app/session/close.h"
#include "app/session/expired.h"
#include "app/session/modal.h"
#include "app/session/open.h"
#include "app/session/save.h"
#include "app/settings/runtime_settings.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/error.h"
#include "ui/main_window/information_panel_widget.h"
#include "ui/main_window/record_list_delegate.h"
#include "ui/models/database_tree_model.h"
#include "ui/models/record_list_model.h"
#include "ui/resources/image_list.h"
#include "ui/widgets/control_names.h"

namespace corvane {

namespace {

// The narrowest and widest a stored column may be shown (a damaged store).
constexpr int kMinColumnWidth = 16;
constexpr int kMaxColumnWidth = 4000;

QAction* MakeAction(QObject* parent, const char* objectName, const QString& caption, const QIcon& icon = {}) {
  auto* action = new QAction(icon, caption, parent);
  action->setObjectName(QLatin1String(objectName));
  return action;
}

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
    sizes_ = LoadSplitterSizes();
  } catch (const TError&) {
    // No settings store: the default sizes serve.
  }
  resize(860, 560);

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, &TMainWindow::TimerTick);
  timer_->start();
  QMetaObject::invokeMethod(this, &TMainWindow::StartUp, Qt::QueuedConnection);
}

TMainWindow::~TMainWindow() {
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
  // The commands of the window. Each later command joins this table with its
  // caption, its handler and its enabled rule.
  newDatabase_ = MakeAction(this, "newDatabaseAction", tr("New database..."));
  open_ = MakeAction(this, "openAction", tr("Open"));
  close_ = MakeAction(this, "closeAction", tr("Close"));
  save_ = MakeAction(this, "saveAction", tr("Save"), ToolbarImage(QStringLiteral("Save16")));
  save_->setShortcut(QKeySequence::Save);
  backup_ = MakeAction(this, "backupAction", tr("Backup..."));
  restore_ = MakeAction(this, "restoreAction", tr("Restore..."));
  refresh_ = MakeAction(this, "refreshAction", tr("Refresh"), ToolbarImage(QStringLiteral("Refresh16")));
  refresh_->setShortcut(QKeySequence::Refresh);
  exit_ = MakeAction(this, "exitAction", tr("Exit"), QIcon::fromTheme(QStringLiteral("application-exit")));
  exit_->setShortcut(QKeySequence::Quit);

  // "New database..." needs the database properties window, which comes
  // with the full command table; it is enabled as the command always is.
  connect(open_, &QAction::triggered, this, &TMainWindow::OpenSelected);
  connect(close_, &QAction::triggered, this, &TMainWindow::CloseSelected);
  connect(save_, &QAction::triggered, this, &TMainWindow::SaveSelected);
  connect(backup_, &QAction::triggered, this, [this] {
    if (TPwdBase* base = CurrentDatabase()) RunCommand([base] { BackupCommand(*base); });
  });
  connect(restore_, &QAction::triggered, this, [this] {
    std::optional<std::string> restored;
    RunCommand([&] { restored = RestoreCommand(); });
    if (restored) ShowFile(*restored);
  });
  connect(refresh_, &QAction::triggered, this, [this] { RefreshAll(true, false); });
  connect(exit_, &QAction::triggered, this, &QWidget::close);
}

void TMainWindow::BuildPanes() {
  tree_ = new QTreeView;
  tree_->setObjectName(QStringLiteral("databaseTree"));
  tree_->setAccessibleName(tr("Databases"));
  tree_->setModel(treeModel_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMainWindow::NodeSelected);
  connect(tree_, &QTreeView::expanded, this, &TMainWindow::NodeExpanded);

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
  list_->header()->setStretchLastSection(true);
  connect(list_->header(), &QHeaderView::sectionClicked, this, &TMainWindow::HeaderClicked);

  panel_ = new TInformationPanelWidget;
  connect(panel_, &TInformationPanelWidget::linkActivated, this, &TMainWindow::LinkActivated);

  right_ = new QStackedWidget;
  right_->setObjectName(QStringLiteral("recordArea"));
  right_->addWidget(list_);
  right_->addWidget(panel_);

  splitter_ = new QSplitter;
  splitter_->setObjectName(QStringLiteral("splitter"));
  splitter_->addWidget(tree_);
  splitter_->addWidget(right_);
  splitter_->setChildrenCollapsible(false);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
}

void TMainWindow::BuildMenusAndToolbar() {
  QMenu* database = menuBar()->addMenu(tr("&Database"));
  database->setObjectName(QStringLiteral("databaseMenu"));
  database->addActions({newDatabase_, open_, close_, save_});
  database->addSeparator();
  database->addActions({backup_, restore_});
  database->addSeparator();
  database->addAction(refresh_);
  database->addSeparator();
  database->addAction(exit_);

  QToolBar* toolbar = addToolBar(tr("Toolbar"));
  toolbar->setObjectName(QStringLiteral("toolbar"));
  toolbar->setIconSize(QSize(16, 16));
  toolbar->setMovable(false);
  toolbar->addAction(save_);
  toolbar->addAction(refresh_);
  for (QAction* action : {newDatabase_, open_, close_, save_, backup_, restore_, refresh_, exit_}) {
    addAction(action);  // shortcuts work wherever the focus is
    action->setToolTip(action->text().remove(QStringLiteral("...")));
  }
}

// ---------------------------------------------------------------------------
// Start-up, tree and refresh

void TMainWindow::StartUp() {
  UpdateActions();
  listModel_->Clear();
  RunCommand([] { RefreshDatabases(false, false); });
  ShowDatabases();
  tree_->horizontalScrollBar()->setValue(0);
  RunCommand(CheckExpiredRecords);
}

void TMainWindow::ShowDatabases(const QString& selectKey) {
  TMemory memory;
  memory.selected = selectKey;
  Restore(memory);
}

TMainWindow::TMemory TMainWindow::Remember() const {
  TMemory memory;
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
  memory.selected = treeModel_->KeyOf(tree_->currentIndex());
  for (const QModelIndex& row : list_->selectionModel()->selectedRows())
    if (const TPwdPassword* record = listModel_->RecordAt(row.row())) memory.records.push_back(record->Guid);
  if (const TPwdPassword* focused = listModel_->RecordAt(list_->currentIndex().row())) memory.focused = focused->Guid;
  return memory;
}

void TMainWindow::Restore(const TMemory& memory) {
  QSet<QString> shownOpen;
  for (int row = 0; row < treeModel_->rowCount(); ++row) {
    const QModelIndex node = treeModel_->index(row, 0);
    if (!treeModel_->IsClosedDatabase(node)) shownOpen.insert(treeModel_->KeyOf(node));
  }
  restoring_ = true;
  treeModel_->Rebuild();
  for (const QString& key : memory.expanded) {
    const QModelIndex node = treeModel_->IndexOfKey(key);
    if (node.isValid() && !treeModel_->IsClosedDatabase(node)) tree_->expand(node);
  }
  ExpandNew(shownOpen);
  QModelIndex selected = treeModel_->IndexOfKey(memory.selected);
  if (!selected.isValid()) selected = treeModel_->index(0, 0);
  tree_->setCurrentIndex(selected);
  restoring_ = false;
  if (memory.focused) focusedRecords_.insert(memory.selected, *memory.focused);
  NodeSelected();
  if (!memory.records.empty() && right_->currentWidget() == list_) {
    QItemSelection selection;
    for (int row : listModel_->RowsOf({memory.records.begin(), memory.records.end()}))
      selection.select(listModel_->index(row, 0), listModel_->index(row, std::max(listModel_->columnCount() - 1, 0)));
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }
}

void TMainWindow::ExpandNew(const QSet<QString>& shownOpen) {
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
  if (rescan) RunCommand([&] { changed = RefreshDatabases(true, checkChanges); });
  if (changed || !checkChanges) Restore(memory);
}

void TMainWindow::ScheduleRefresh() {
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
  RunCommand([&] {
    base = ShowFileForThisRun(fileName);
    if (!base) throw TError(FormatMessage(sdatabasefilenotfound, fileName));
  });
  if (base) {
    TMemory memory = Remember();
    Restore(memory);
    memory.selected = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
    Restore(memory);
  }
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
  if (ShowsRecordList(base))
    ShowRecords(*base);
  else
    ShowInformation(base);
  UpdateActions();
}

void TMainWindow::ShowRecords(TPwdBase& base) {
  const QModelIndex node = tree_->currentIndex();
  const QString key = treeModel_->KeyOf(node);
  if (treeModel_->KindOf(node) == TDatabaseTreeModel::TNodeKind::Expired) {
    listModel_->ShowExpired(base);
  } else if (TPwdFolder* folder = CurrentFolder()) {
    listModel_->ShowFolder(base, *folder);
  } else {
    listModel_->Clear();
  }
  const int screenWidth = screen() ? screen()->availableGeometry().width() : kMaxColumnWidth;
  const std::vector<int> widths = listModel_->ColumnWidths();
  for (std::size_t i = 0; i < widths.size(); ++i)
    list_->header()->resizeSection(static_cast<int>(i), std::clamp(widths[i], kMinColumnWidth, std::max(screenWidth, kMinColumnWidth)));
  if (TPwdFolder* folder = listModel_->Folder()) {
    list_->header()->setSortIndicator(listModel_->ColumnOf(folder->ActiveSortColumn()),
                                      folder->ActiveSortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  } else {
    list_->header()->setSortIndicator(-1, Qt::AscendingOrder);
  }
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
  panel_->Show(InformationPanelFor(base, newDatabase_->isEnabled()));
  right_->setCurrentWidget(panel_);
}

void TMainWindow::UpdateActions() {
  const TPwdBase* base = CurrentDatabase();
  const bool open = base && IsDatabaseOpen(*base);
  open_->setEnabled(base && !open);
  close_->setEnabled(open);
  save_->setEnabled(open && base->Modified && !base->ReadOnly && !base->ConcurrentWrite);
  backup_->setEnabled(base != nullptr);
}

void TMainWindow::NodeExpanded(const QModelIndex& index) {
  if (restoring_ || !treeModel_->IsClosedDatabase(index)) return;
  // Opening shows windows of its own: not from inside the view's expansion.
  const QString key = treeModel_->KeyOf(index);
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
  RunCommand([&] { opened = OpenDatabase(*base); });
  TMemory memory = Remember();
  const QString key = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
  memory.selected = key;
  memory.expanded.remove(key);
  Restore(memory);
  if (opened) tree_->expand(treeModel_->IndexOfKey(key));
}

void TMainWindow::CloseSelected() {
  TPwdBase* base = CurrentDatabase();
  if (!base || !IsDatabaseOpen(*base)) return;
  const QString key = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
  RunCommand([base] { CloseDatabase(*base); });
  TMemory memory = Remember();
  memory.selected = key;
  Restore(memory);
}

void TMainWindow::SaveSelected() {
  TPwdBase* base = CurrentDatabase();
  if (!base || !IsDatabaseOpen(*base)) return;
  RunCommand([base] { SaveDatabase(*base, true); });
  UpdateActions();
}

void TMainWindow::LinkActivated(TInfoLink link) {
  switch (link) {
    case TInfoLink::OpenDatabase: open_->trigger(); break;
    case TInfoLink::CreateDatabase: newDatabase_->trigger(); break;
    case TInfoLink::BackupDatabase: backup_->trigger(); break;
    case TInfoLink::RestoreDatabase: restore_->trigger(); break;
  }
}

void TMainWindow::HeaderClicked(int section) {
  TPwdFolder* folder = listModel_->Folder();
  const std::int32_t field = listModel_->FieldNumberOf(section);
  if (!folder || field < 0) return;
  TBusyCursor busy;
  const TPwdPassword* focused = CurrentRecord();
  const std::optional<TGuid> focusedId = focused ? std::optional<TGuid>(focused->Guid) : std::nullopt;
  RunCommand([&] { SortFolderByField(*folder, field); });
  listModel_->Refill();
  list_->header()->setSortIndicator(listModel_->ColumnOf(folder->ActiveSortColumn()),
                                    folder->ActiveSortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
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
  if (ticking_) return;
  ticking_ = true;
  try {
    if (PollFolderChanges()) {
      TModalPhase phase;
      RefreshAll(true, true);
    }
    AutoCloseTick(*this);
  } catch (const std::exception& error) {
    ShowError(error);
  }
  ticking_ = false;
}

void TMainWindow::RefreshDatabase(TPwdBase&) { ScheduleRefresh(); }

void TMainWindow::RepaintTree() { ScheduleRefresh(); }

void TMainWindow::StoreListSelection(TPwdBase& database) {
  if (listModel_->Database() != &database) return;
  if (const TPwdPassword* record = CurrentRecord())
    focusedRecords_.insert(treeModel_->KeyOf(tree_->currentIndex()), record->Guid);
}

void TMainWindow::RequestCloseAll() { closeAllRequested_ = true; }

bool TMainWindow::CloseAllRequested() { return closeAllRequested_; }

void TMainWindow::AcknowledgeCloseAll() {
  closeAllRequested_ = false;
  CompleteActiveSync();
}

TPwdBase* TMainWindow::SelectedDatabase() { return CurrentDatabase(); }

// The clipboard's values come with the copy commands.
std::optional<std::uint32_t> TMainWindow::ClipboardValueTick() { return std::nullopt; }

void TMainWindow::DropClipboardValue() {}

void TMainWindow::RefreshRecordList() { RefreshAll(false, false); }

// ---------------------------------------------------------------------------
// Window

void TMainWindow::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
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

int TMainWindow::TreeSize() const {
  const QList<int> sizes = splitter_->sizes();
  return sizes.isEmpty() ? 0 : sizes.first();
}

void TMainWindow::ApplyOrientation(bool force) {
  const TSplitterOrientation wanted = ChooseSplitterOrientation(width(), height());
  if (!force && sizesApplied_ && wanted == orientation_) return;
  if (sizesApplied_) (orientation_ == TSplitterOrientation::SideBySide ? sizes_.width : sizes_.height) = TreeSize();
  orientation_ = wanted;
  const bool sideBySide = wanted == TSplitterOrientation::SideBySide;
  splitter_->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
  const int available = (sideBySide ? splitter_->width() : splitter_->height()) - splitter_->handleWidth();
  const int tree = ClampTreeSize(sideBySide ? sizes_.width : sizes_.height, available);
  splitter_->setSizes({tree, std::max(available - tree, 0)});
  sizesApplied_ = true;
}

}  // namespace corvane
