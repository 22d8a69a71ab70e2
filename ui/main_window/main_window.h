#pragma once
// The main window: the tree of databases and folders beside (or above) the
// record list or the information panel, a menu bar, a toolbar and the timer.
// It shows what the services of app/ decide and forwards what the person
// does to them; the front end calls it back through its hooks.
//
// Use from the thread of the user interface only; one per process.

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "app/columns/columns_list.h"
#include "app/main_window/action_enabling.h"
#include "app/main_window/information_panel.h"
#include "app/main_window/tree_commands.h"
#include "app/main_window/splitter_layout.h"
#include "app/session/auto_close.h"
#include "app/startup/sync_handoff.h"
#include "platform/instance_channel.h"
#include "ui/front_end/main_window_hooks.h"
#include "ui/main_window/action_table.h"
#include "ui/main_window/dialog_entry_points.h"

class QAction;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTimer;
class QTreeView;

namespace corvane {

class TDatabaseTreeModel;
class TInformationPanelWidget;
class TRecordListModel;
class TSystemClipboard;

class TMainWindow : public QMainWindow, public TMainWindowHooks, public TSyncWindow, public TAutoCloseWindow {
  Q_OBJECT
 public:
  // The timer's period.
  static constexpr int kTimerMs = 500;

  // Builds the window, starts the timer and posts the start-up step.
  explicit TMainWindow(QWidget* parent = nullptr);
  // Stores the splitter's sizes.
  ~TMainWindow() override;

  // The start-up step: the tree from a full scan of the database folders,
  // then the report of expired records.
  void StartUp();

  // Rebuilds the tree from the known databases and selects the node named
  // by `selectKey` (a node key of the tree model), else the first database.
  void ShowDatabases(const QString& selectKey = {});

  // Keeps the tree's expansion and selection and the list's selection,
  // scans the folders again when `rescan` (only what changed on disk when
  // `checkChanges`), rebuilds the tree (when anything changed or no change
  // check was asked) and restores what was kept.
  void RefreshAll(bool rescan, bool checkChanges);

  // A database file to show for this run (from the command line or a second
  // start): it joins the tree, is selected, and the window comes forward.
  // Returns false, after telling the person, when the file does not exist.
  bool ShowFile(const std::string& fileName);

  // A message from a second start of the program.
  void HandleInstanceMessage(const TInstanceMessage& message);

  // One tick of the timer: the folder watch, then the auto-close step. A
  // call while one runs does nothing.
  void TimerTick();

  // The database of the selected node (the root above it), the folder of a
  // selected folder or open database node, and the list's focused record.
  TPwdBase* CurrentDatabase() const;
  TPwdFolder* CurrentFolder() const;
  TPwdPassword* CurrentRecord() const;

  // The window's action for `action`, and the copy-to-clipboard menu.
  QAction* Action(TAction action) const { return actions_[action]; }
  QMenu* CopyToClipboardMenu() const { return copyMenu_; }

  // The internal clipboard of Copy, Cut and Paste.
  const TInternalClipboard& InternalClipboard() const { return internalClipboard_; }

  // Recomputes the enabled state of every action and the logoff caption.
  void UpdateActions();

  // Searches the open database of the selected node for `text` (UTF-8) and
  // shows the records found in the list.
  void Search(const QString& text);

  // The orientation the splitter has now.
  TSplitterOrientation Orientation() const { return orientation_; }

  // TMainWindowHooks: what the front end forwards from the services.
  void RefreshDatabase(TPwdBase& database) override;
  void RepaintTree() override;
  void StoreListSelection(TPwdBase& database) override;

  // TSyncWindow
  void RequestCloseAll() override;

  // TAutoCloseWindow
  bool CloseAllRequested() override;
  void AcknowledgeCloseAll() override;
  TPwdBase* SelectedDatabase() override;
  std::optional<std::uint32_t> ClipboardValueTick() override;
  void DropClipboardValue() override;
  void RefreshRecordList() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildActions();
  void BuildMenusAndToolbar();
  void BuildPanes();
  void ConnectCommands();

  // Runs a command; an error it throws is shown with the error icon, and
  // the actions are updated afterwards. Returns whether it ran through.
  bool RunCommand(const std::function<void()>& command);

  // Commands, by group (commands/*.cpp).
  // database_commands.cpp
  void NewDatabase();
  void SaveAll();
  void EditProperties();
  void Synchronize();
  void Repair();
  void LogonAsUser();
  void LogoffUser();
  void DeleteDatabase();
  // edit_commands.cpp
  void RecordEditor(TRecordEditMode mode);
  void DeleteSelected();
  void DeleteFolder();
  void DeleteRecords();
  void NewFolder();
  void StartRename();
  void FolderRenamed(const QModelIndex& index, const QString& name);
  void FolderProperties();
  void SwitchFocus();
  void CopyItems(bool cut);
  void Paste();
  void Undo();
  // clipboard_commands.cpp
  void RebuildCopyMenu();
  void CopyField(std::int32_t fieldNumber);
  void CopyUserNameOrPassword(bool password);
  // tools_commands.cpp
  void Options();
  void SetupColumnsCommand();
  void HeaderChanged();
  void StoreHeader();
  void CustomizeFields();
  void About();
  void FocusSearch();
  // Takes the "Search results" node away (the search box was emptied).
  void EndSearch();
  // Builds the columns of the shown structure (keeping the list's when
  // `keep`) and gives the header their order and widths.
  void ApplyListColumns(bool keep);
  std::optional<TColumnFontMetrics> ListFontMetrics() const;
  TPwdFieldsList* ShownStructure() const;

  // What is selected, for the enabling and the commands.
  TActionSelection Selection() const;
  std::vector<TGuid> SelectedRecordIds() const;
  // The selected node is a real folder or database node (not a virtual one).
  bool RealNodeSelected() const;
  // Shows the tree again keeping what was selected, then selects the node
  // `selectKey` (when not empty) and the records `records` in the list.
  void ShowAgain(const QString& selectKey = {}, const std::vector<TGuid>& records = {});
  void SelectRecords(const std::vector<TGuid>& records, int fallbackRow = -1);

  void NodeSelected();
  void NodeExpanded(const QModelIndex& index);
  void HeaderClicked(int section);
  void LinkActivated(TInfoLink link);
  void ShowRecords(TPwdBase& base);
  void ShowInformation(TPwdBase* base);
  void ScheduleRefresh();

  // Tree memory across rebuilds: the keys of expanded nodes and of the
  // selected node; the list's selected records and the focused one.
  struct TMemory {
    QSet<QString> expanded;
    QString selected;
    std::vector<TGuid> records;
    std::optional<TGuid> focused;
  };
  TMemory Remember() const;
  void Restore(const TMemory& memory);
  void ExpandNew(const QSet<QString>& known);

  void OpenSelected();
  void CloseSelected();
  void SaveSelected();

  // The splitter follows the window's shape; sizes as stored, clamped.
  void ApplyOrientation(bool force);
  int TreeSize() const;

  TDatabaseTreeModel* treeModel_;
  TRecordListModel* listModel_;
  QTreeView* tree_ = nullptr;
  QTreeView* list_ = nullptr;
  TInformationPanelWidget* panel_ = nullptr;
  QStackedWidget* right_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTimer* timer_ = nullptr;

  QLineEdit* search_ = nullptr;
  QMenu* copyMenu_ = nullptr;
  QMenu* treeMenu_ = nullptr;
  QMenu* listMenu_ = nullptr;
  TActionTable actions_;
  TSystemClipboard* clipboard_ = nullptr;
  TInternalClipboard internalClipboard_;
  // The pane that has (or last had) the keyboard focus.
  TPaneFocus focus_ = TPaneFocus::Tree;
  bool editingLabel_ = false;
  // The records the last search found ("Search results" in the tree).
  std::vector<TGuid> foundRecords_;
  // The record list's columns as shown, and whether the header is being set
  // from them (its signals then are not the person's changes).
  TcvColumnsList columns_;
  bool applyingColumns_ = false;
  bool headerStorePending_ = false;

  TSplitterOrientation orientation_ = TSplitterOrientation::SideBySide;
  TSplitterSizes sizes_;
  bool sizesApplied_ = false;
  bool ticking_ = false;
  bool restoring_ = false;
  bool refreshPending_ = false;
  bool closeAllRequested_ = false;
  // The focused record of each folder shown, by the folder's node key.
  QHash<QString, TGuid> focusedRecords_;
};

}  // namespace corvane
