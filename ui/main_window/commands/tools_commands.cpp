// The tools: options, the record list's columns, the field structure,
// search and the about box.

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTreeView>

#include "app/columns/column_setup.h"
#include "app/front_end/busy_cursor.h"
#include "app/locations/known_databases.h"
#include "app/main_window/messages.h"
#include "engine/library_versions.h"
#include "app/tree/record_search.h"
#include "engine/base.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "ui/dialogs/setup_columns.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/main_window/main_window.h"
#include "ui/models/database_tree_model.h"
#include "ui/models/record_list_model.h"
#include "ui/widgets/columns_header.h"

namespace corvane {

namespace {

// How often a header drag is looked at until the mouse button is up.
constexpr int kHeaderDragPollMs = 100;

constexpr std::string_view sabout_licence =
    "Corvane comes with ABSOLUTELY NO WARRANTY. See the licence that came with it for the terms of use.";

}  // namespace

void TMainWindow::Options() {
  bool confirmed = false;
  // Confirmed options rescan the databases and check them for changes, as they may change what the
  // tree shows.
  RunCommand([&] { confirmed = OptionsDialog(this); });
  if (confirmed) RefreshAll(true, true);
}

// The structure of the folder the list shows, or the database's own when the list shows no folder
// (expired or found records). Returns null when the list shows no database.
TPwdFieldsList* TMainWindow::ShownStructure() const {
  TPwdBase* base = listModel_->Database();
  if (!base) return nullptr;
  TPwdFolder* folder = listModel_->Folder();
  return (folder ? folder : base)->EffectiveStructure();
}

std::optional<TColumnFontMetrics> TMainWindow::ListFontMetrics() const {
  const QFontMetrics metrics(list_->font());
  // Only the average character width is measured; the second value is always 0.
  return TColumnFontMetrics{metrics.averageCharWidth(), 0};
}

void TMainWindow::ApplyListColumns(bool keep) {
  // While set, HeaderChanged ignores the header's resize and move signals caused by applying the
  // columns, so they are not stored as the person's own change.
  applyingColumns_ = true;
  if (const TPwdFieldsList* structure = ShownStructure()) {
    columns_.Build(*structure, keep);
    // The header is laid out only when the model has exactly as many columns as the visible ones;
    // otherwise it stays as it was.
    if (static_cast<int>(columns_.VisibleColumns().size()) == listModel_->columnCount())
      ApplyColumns(*list_->header(), columns_, ListFontMetrics());
  }
  applyingColumns_ = false;
}

void TMainWindow::HeaderChanged() {
  // Several resize or move signals collapse into one StoreHeader on a zero timer. Signals during a
  // Restore or while applying columns are not stored.
  if (applyingColumns_ || restoring_ || headerStorePending_) return;
  headerStorePending_ = true;
  QTimer::singleShot(0, this, &TMainWindow::StoreHeader);
}

void TMainWindow::StoreHeader() {
  // A drag still going on is read once it is over.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) {
    // The check repeats every 100 ms until every mouse button is up.
    QTimer::singleShot(kHeaderDragPollMs, this, &TMainWindow::StoreHeader);
    return;
  }
  headerStorePending_ = false;
  TPwdBase* base = listModel_->Database();
  TPwdFieldsList* structure = ShownStructure();
  if (!base || !structure) return;
  THeaderStore stored = THeaderStore::Unchanged;
  RunCommand([&] {
    stored = StoreHeaderLayout(*base, *structure, columns_, ReadHeaderColumns(*list_->header()), ListFontMetrics());
  });
  // Unchanged leaves everything as it is. Any other result refills the list and applies its
  // columns again, keeping their widths, and Saved also redraws the tree.
  if (stored == THeaderStore::Unchanged) return;
  listModel_->Refill();
  ApplyListColumns(true);
  if (stored == THeaderStore::Saved) RefreshAll(false, false);
  UpdateActions();
}

void TMainWindow::SetupColumnsCommand() {
  TPwdBase* base = listModel_->Database();
  TPwdFieldsList* structure = ShownStructure();
  if (!base || !structure) return;
  // The dialog applies its result itself; on success the list is refilled and its columns applied
  // again from the new setup.
  if (SetupColumns(this, *base, *structure, columns_, *list_->header(), ListFontMetrics())) {
    listModel_->Refill();
    ApplyListColumns(true);
  }
  UpdateActions();
}

void TMainWindow::CustomizeFields() {
  TPwdBase* base = CurrentDatabase();
  TPwdFolder* folder = CurrentFolder();
  if (!base || !folder) return;
  bool confirmed = false;
  // The folder may be the root; the dialog asks first whose structure is edited when the folder
  // inherits it.
  RunCommand([&] {
    confirmed = FieldStructureDialog(this, *base, *folder);
  });
  if (confirmed) ShowAgain();
}

void TMainWindow::About() {
  // The Qt version running is shown next to the version built against, then every library
  // LibraryVersions lists. The list is HTML-escaped because the box text is rich text.
  QString libraries = QStringLiteral("Qt %1 (built with %2)").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
  for (const TLibraryVersion& library : LibraryVersions())
    libraries += QStringLiteral(", %1 %2").arg(QString::fromStdString(library.name), QString::fromStdString(library.version));
  const QString text = tr("<h3>%1 %2</h3><p>A keeper of encrypted password databases.</p><p>Runs on %3.</p><p>%4</p>")
                           .arg(QString::fromUtf8(smainwindow_caption.data(), smainwindow_caption.size()),
                                QStringLiteral(CORVANE_VERSION), libraries.toHtmlEscaped(),
                                QString::fromUtf8(sabout_licence.data(), sabout_licence.size()));
  QMessageBox box(QMessageBox::NoIcon, tr("About Corvane"), text, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("aboutBox"));
  // The box shows the window icon at 48×48 in place of a standard icon.
  box.setIconPixmap(windowIcon().pixmap(48, 48));
  RunModal(box);
}

void TMainWindow::FocusSearch() {
  search_->setFocus();
  search_->selectAll();
}

void TMainWindow::Search(const QString& text) {
  TPwdBase* base = CurrentDatabase();
  // Only an open database is searched.
  if (!base || !IsDatabaseOpen(*base)) return;
  std::vector<TGuid> found;
  {
    TBusyCursor busy;
    const bool searched = RunCommand([&] {
      // Searching for empty text raises an error, which RunCommand shows, and the search ends
      // there.
      if (text.isEmpty()) throw TError(std::string(ssearch_emptytext));
      std::string engineText;
      try {
        engineText = Utf8ToAnsi(text.toStdString());
      } catch (const TError&) {
        // The lambda returns with `found` still empty, so the result is a found node with no
        // records rather than an error.
        return;  // a character the code page cannot hold is in no record
      }
      for (const TRecordMatch& match : SearchRecords(*base, engineText)) found.push_back(match.record->Guid);
    });
    // An error leaves the tree and the earlier results as they were.
    if (!searched) return;
  }
  // The results are a node of their own below the database, like the
  // expired records; selecting it shows them.
  foundRecords_ = std::move(found);
  treeModel_->SetSearchDatabase(base->FileName);
  // The first Restore rebuilds the tree so the found node exists. Only then does its key resolve,
  // and the second Restore selects it, which fills the list with the results.
  TMemory memory = Remember();
  memory.records.clear();
  memory.focused.reset();
  Restore(memory);
  memory.selected = treeModel_->KeyOf(treeModel_->FoundNode());
  Restore(memory);
  if (listModel_->rowCount() > 0) SelectRecords({}, 0);
  UpdateActions();
}

void TMainWindow::EndSearch() {
  // Nothing is done when no search result is shown.
  if (!treeModel_->FoundNode().isValid()) return;
  const bool selected = treeModel_->KindOf(tree_->currentIndex()) == TDatabaseTreeModel::TNodeKind::Found;
  TPwdBase* base = treeModel_->DatabaseOf(treeModel_->FoundNode());
  treeModel_->SetSearchDatabase({});
  foundRecords_.clear();
  TMemory memory = Remember();
  // When the results were selected, the selection moves to their database and the list selection
  // is forgotten; otherwise the current node stays.
  if (selected) {
    memory.selected = base ? treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base)) : QString();
    memory.records.clear();
    memory.focused.reset();
  }
  Restore(memory);
  UpdateActions();
}

}  // namespace corvane
