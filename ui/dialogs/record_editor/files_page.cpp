/*
 * Shows a record's attachments in a list with attach, extract, remove and properties actions, plus
 * drag and drop and keys. The attachments are read lazily: Load builds a TAttachmentDraft from the
 * stored record once, and every later change goes into that draft rather than straight into the
 * record. Fill rebuilds the list from the draft after each change and emits CountChanged, so list
 * row i always stands for draft file i. The permission flags given to the constructor decide which
 * actions UpdateActions enables.
 */
#include "ui/dialogs/record_editor/files_page.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"
#include "app/record_editor/attachment_draft.h"
#include "app/record_editor/attachment_transfer.h"
#include "app/record_editor/messages.h"
#include "app/settings/keys.h"
#include "app/settings/settings.h"
#include "app/system/file_size.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "ui/dialogs/small/file_properties_dialog.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/file_type_icon.h"

namespace corvane {

namespace {

QAction* MakeAction(std::string_view caption, std::string_view hint, QWidget* owner) {
  auto* action = new QAction(Text(caption), owner);
  action->setToolTip(Text(hint));
  action->setStatusTip(Text(hint));
  action->setObjectName(ControlObjectName(caption));
  return action;
}

QString OneLine(const std::string& text) {
  QString line = Text(text);
  // A CR LF pair is replaced first so it becomes one space rather than two; lone line breaks then
  // become a space each.
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
  return line;
}

}  // namespace

TFilesPage::TFilesPage(TPwdBase& base, std::optional<TGuid> recordId, bool mayModify, bool mayExtract,
                       bool mayEditDescriptions, QWidget* parent)
    : QWidget(parent), base_(base), recordId_(recordId), mayModify_(mayModify), mayExtract_(mayExtract),
      mayEditDescriptions_(mayEditDescriptions) {
  setObjectName("filesPage");
  setAcceptDrops(true);
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName("filesToolbar");
  toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  attach_ = MakeAction(sfileattach, sfileattach_hint, this);
  attach_->setIcon(QIcon::fromTheme(QStringLiteral("mail-attachment")));
  extract_ = MakeAction(sfileextract, sfileextract_hint, this);
  extract_->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
  remove_ = MakeAction(sfileremove, sfileremove_hint, this);
  remove_->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
  properties_ = MakeAction(sfileproperties, sfileproperties_hint, this);
  properties_->setIcon(QIcon::fromTheme(QStringLiteral("document-properties")));
  // Select all has no hint of its own; its shortcut works anywhere inside the page, and it appears
  // in the context menu but not on the toolbar.
  selectAll_ = MakeAction(sfileselectall, sfileselectall, this);
  selectAll_->setShortcut(QKeySequence::SelectAll);
  selectAll_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  for (QAction* action : {attach_, extract_, remove_, properties_}) toolbar->addAction(action);
  addAction(selectAll_);

  list_ = new QTreeWidget(this);
  list_->setObjectName("files");
  list_->setAccessibleName(Text(srecordfiles));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Description")});
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The context menu is made from the actions added to the list just below.
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  list_->addActions({attach_, extract_, remove_, properties_, selectAll_});
  // The filter turns Enter into Extract and Delete into Remove while the list has focus.
  list_->installEventFilter(this);
  // The list refuses drops so that a drag over it reaches the page's own drop handlers.
  list_->setAcceptDrops(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(toolbar);
  layout->addWidget(list_);

  connect(attach_, &QAction::triggered, this, &TFilesPage::Attach);
  connect(extract_, &QAction::triggered, this, &TFilesPage::Extract);
  connect(remove_, &QAction::triggered, this, &TFilesPage::Remove);
  connect(properties_, &QAction::triggered, this, &TFilesPage::Properties);
  connect(selectAll_, &QAction::triggered, list_, &QTreeWidget::selectAll);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &TFilesPage::UpdateActions);
  // A double click extracts only when extracting is allowed and something is selected.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (extract_->isEnabled()) Extract();
  });
  // Sets the starting state: before any load the list is empty, so only Attach can be enabled.
  UpdateActions();
}

TFilesPage::~TFilesPage() = default;

int TFilesPage::Count() const {
  // Before Load the count comes from the stored record: 0 for a new record, a missing item, a
  // non-record or a record without files.
  if (draft_) return static_cast<int>(draft_->Files().size());
  TPwdItem* item = recordId_ ? base_.FindItem(*recordId_) : nullptr;
  auto* record = item && item->ItemType == kItemTypeRecord ? static_cast<TPwdPassword*>(item) : nullptr;
  return record && record->Files ? record->Files->Count() : 0;
}

void TFilesPage::Load() {
  // Loads at most once; later calls keep the draft with its pending changes.
  if (draft_) return;
  TPwdItem* item = recordId_ ? base_.FindItem(*recordId_) : nullptr;
  auto* record = item && item->ItemType == kItemTypeRecord ? static_cast<TPwdPassword*>(item) : nullptr;
  try {
    draft_ = std::make_unique<TAttachmentDraft>(base_, record);
  } catch (const std::exception& error) {
    ShowError(error);
    // After a load error the page works on a draft built without a record, so the actions still
    // have a draft to act on.
    draft_ = std::make_unique<TAttachmentDraft>(base_, nullptr);
  }
  Fill();
}

void TFilesPage::Fill() {
  list_->clear();
  for (const TDraftFile& file : draft_->Files()) {
    // Sizes go through FormatSize and are right-aligned; descriptions are squeezed onto one line.
    auto* row = new QTreeWidgetItem(list_, {Text(file.name), Text(FormatSize(file.size)), OneLine(file.description)});
    row->setIcon(0, FileTypeIcon(Text(file.name)));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  UpdateActions();
  // CountChanged is emitted on every rebuild, whether or not the count changed.
  emit CountChanged();
}

void TFilesPage::UpdateActions() {
  const int selected = static_cast<int>(list_->selectedItems().size());
  attach_->setEnabled(mayModify_);
  remove_->setEnabled(mayModify_ && selected > 0);
  extract_->setEnabled(mayExtract_ && selected > 0);
  // Properties needs exactly one row but no right: without the description right the dialog opens
  // read-only.
  properties_->setEnabled(selected == 1);
  selectAll_->setEnabled(list_->topLevelItemCount() > 0);
}

std::vector<int> TFilesPage::SelectedRows() const {
  // Rows come out in ascending order and index draft_->Files(), which Fill lists in the same
  // order.
  std::vector<int> rows;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

void TFilesPage::AddFiles(const std::vector<std::string>& paths) {
  // Load makes sure the draft exists before files are added to it.
  Load();
  try {
    AttachToDraft(*draft_, paths);
  } catch (const std::exception& error) {
    ShowError(error);
  }
  // Fill runs even after an error, so the list shows what the draft now holds.
  Fill();
}

void TFilesPage::Attach() {
  TFileChoice choice;
  choice.title = std::string(sfileattachtitle);
  // A single filter that matches every file.
  choice.filters = {{std::string(sfileallfiles), "*"}};
  if (const auto paths = FrontEnd().ChooseFilesToOpen(choice)) AddFiles(*paths);
}

void TFilesPage::Extract() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  std::string start;
  {
    // The last extract folder is read without write access and written back only when write access
    // is granted; otherwise the choice is just not remembered.
    TSettingsAccess access(false);
    start = ReadSetting(setting::LastSaveFolder);
  }
  const auto folder = FrontEnd().ChooseFolder({std::string(sfileextractfolder), start});
  if (!folder) return;
  {
    TSettingsAccess access(true);
    if (access) WriteSetting(setting::LastSaveFolder, *folder);
  }
  // The record is looked up again by Guid and may be null, e.g. for a record not yet saved;
  // ExtractFromDraft receives it as it is.
  TPwdItem* item = recordId_ ? base_.FindItem(*recordId_) : nullptr;
  auto* record = item && item->ItemType == kItemTypeRecord ? static_cast<TPwdPassword*>(item) : nullptr;
  try {
    ExtractFromDraft(*draft_, rows, record, *folder);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TFilesPage::Remove() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // Rows exist only after Fill, which needs a loaded draft, so draft_ is set whenever a row is
  // selected. The question names the single file, or gives the count for several.
  const std::string what = rows.size() == 1 ? draft_->Files()[rows[0]].name : FormatMessage(sfilecount, static_cast<int>(rows.size()));
  // The second button is the default, so a plain Enter answers No.
  if (MsgBox(FormatMessage(sfileremovequestion, what), kMbYesNo | kMbIconQuestion | kMbDefButton2) != kIdYes) return;
  draft_->Remove(rows);
  Fill();
}

void TFilesPage::Properties() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  const TDraftFile& file = draft_->Files()[rows[0]];
  // A description comes back only when the dialog was confirmed; otherwise nothing changes.
  if (const auto description = ShowFileProperties(this, file, !mayEditDescriptions_)) {
    try {
      draft_->SetDescription(rows[0], *description);
    } catch (const std::exception& error) {
      ShowError(error);
    }
    Fill();
  }
}

void TFilesPage::dragEnterEvent(QDragEnterEvent* event) {
  // Drags are accepted only with the right to modify and only when they carry URLs.
  if (mayModify_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFilesPage::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  // Only local files are kept; when none remain, or modifying is not allowed, the drop is left
  // unaccepted.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  if (paths.empty() || !mayModify_) return;
  event->acceptProposedAction();
  AddFiles(paths);
}

bool TFilesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter and Delete are consumed only while their action is enabled; otherwise the key goes on
    // to the list as usual.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && extract_->isEnabled()) {
      Extract();
      return true;
    }
    if (key == Qt::Key_Delete && remove_->isEnabled()) {
      Remove();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvane
