/*
 * Builds the options window from a TOptionsValues snapshot plus the policy folders, lets the user
 * edit it on three tab pages, and writes it back through SaveOptions on OK. The constructor makes
 * every page first and only then lets Fill copy the values in, so the handlers wired while
 * building pages only ever see finished controls. While the window is open the folder list lives
 * in folders_, and the list widget is rebuilt from it by FillFolders after each add, edit or
 * remove. ReadControls turns the controls back into values_, and accept keeps the window open when
 * the save service asks for a correction. TAddFolderDialog supplies one trimmed path for Add and
 * Edit and refuses OK until AcceptFolderPath approves it.
 */
#include "ui/dialogs/options/options_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/front_end/choosers.h"
#include "app/front_end/message_box.h"
#include "app/locations/add_folder.h"
#include "app/locations/file_names.h"
#include "app/messages.h"
#include "app/settings/app_path.h"
#include "app/settings/options_rules.h"
#include "engine/messages.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "ui/dialogs/options/texts.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"

namespace corvane {

namespace {

// Bounds for a number box: low and high are applied when the text is read back, and digits caps
// how many characters can be typed and sizes the box.
struct TRange {
  int low;
  int high;
  int digits;
};
constexpr TRange kSecondsRange{3, 9999, 4};
constexpr TRange kDaysRange{1, 999, 3};
constexpr TRange kBackupCountRange{1, 99, 2};
constexpr TRange kMinPasswordRange{5, 999, 3};

// A number box that takes digits only, up to the range's length; it may be
// left empty.
QLineEdit* NumberBox(std::string_view name, const TRange& range, QWidget* parent) {
  QLineEdit* box = MakeLineEdit(name, parent);
  // The validator allows 0 up to high, so a value under low (say 1 against the seconds minimum of
  // 3) can be typed and is only raised by InRange on OK.
  box->setValidator(new QIntValidator(0, range.high, box));
  box->setMaxLength(range.digits);
  // Width is digits plus four average characters, e.g. eight for the four-digit seconds box.
  box->setMaximumWidth(box->fontMetrics().averageCharWidth() * (range.digits + 4));
  return box;
}

// A number typed into a box, brought into its range; empty stays empty.
std::string InRange(const QString& text, const TRange& range) {
  // Text that does not parse is returned trimmed as typed; a number is clamped, e.g. "12000" under
  // kSecondsRange becomes "9999" and "1" becomes "3".
  const std::optional<std::int32_t> number = ParseInteger(Utf8(text.trimmed()));
  if (!number) return Utf8(text.trimmed());
  return std::to_string(std::clamp<std::int32_t>(*number, range.low, range.high));
}

}  // namespace

bool RunOptionsDialog(QWidget* parent, TOptionsPage page, bool renamingAllowed) {
  // Values are read afresh for every run, so Cancel simply drops the dialog together with its
  // copy.
  TOptionsDialog dialog(ReadOptionsValues(), page, DialogParent(parent), renamingAllowed);
  return RunModal(dialog) == QDialog::Accepted;
}

TOptionsDialog::TOptionsDialog(TOptionsValues values, TOptionsPage page, QWidget* parent, bool renamingAllowed)
    : QDialog(parent), values_(std::move(values)) {
  setWindowTitle(Text(sopt_caption));
  NameControl(*this, sopt_caption);
  // Policy folders go first with their paths expanded and user folders follow as stored, which
  // keeps policy entries ahead of user ones in folders_.
  for (const TDatabaseFolder& folder : DatabaseFolders())
    if (folder.fromPolicy) folders_.push_back({ExpandAppPath(folder.path), true});
  for (const std::string& folder : values_.userFolders) folders_.push_back({folder, false});

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  MakeGeneralPage();
  MakeLocationsPage();
  MakeBackupPage();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(MakeOkCancelButtons(*this));
  // Fill runs only after all three pages exist, because the toggled handlers it sets off touch
  // controls on every page, the folder list included.
  Fill();
  // Without renaming allowed the template can be seen but not typed into; its text is still read
  // back by ReadControls.
  template_->setReadOnly(!renamingAllowed);
  // The page index follows TOptionsPage order, which is the order the pages were added; focus goes
  // to the folder list for Locations and to the password length otherwise, Backup included.
  pages_->setCurrentIndex(static_cast<int>(page));
  (page == TOptionsPage::Locations ? static_cast<QWidget*>(folderList_) : minPassword_)->setFocus();
}

QWidget* TOptionsDialog::MakeGeneralPage() {
  QWidget* page = MakePage(*pages_, sopt_general);
  minPassword_ = new QSpinBox(page);
  NameControl(*minPassword_, sopt_minpassword);
  minPassword_->setRange(kMinPasswordRange.low, kMinPasswordRange.high);
  note_ = new QLabel(page);
  note_->setObjectName(QStringLiteral("passwordNote"));
  note_->setWordWrap(true);
  autoClose_ = MakeCheckBox(sopt_autoclose, page);
  seconds_ = NumberBox(sopt_seconds, kSecondsRange, page);
  secondsLabel_ = MakeLabel(sopt_seconds, *seconds_, page);
  expiry_ = MakeCheckBox(sopt_defexptime, page);
  days_ = NumberBox(sopt_days, kDaysRange, page);
  daysLabel_ = MakeLabel(sopt_days, *days_, page);
  showPassword_ = MakeCheckBox(sopt_showpassword, page);
  expandFolders_ = MakeCheckBox(sopt_expandfolders, page);

  auto* grid = new QGridLayout;
  // Three columns: caption or check box, the value box, then its unit label; column 2 stretches so
  // the value boxes keep their narrow width.
  grid->addWidget(MakeLabel(sopt_minpassword, *minPassword_, page), 0, 0);
  grid->addWidget(minPassword_, 0, 1);
  // The note spans all three columns of its own row.
  grid->addWidget(note_, 1, 0, 1, 3);
  grid->addWidget(autoClose_, 2, 0);
  grid->addWidget(seconds_, 2, 1);
  grid->addWidget(secondsLabel_, 2, 2);
  grid->addWidget(expiry_, 3, 0);
  grid->addWidget(days_, 3, 1);
  grid->addWidget(daysLabel_, 3, 2);
  grid->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addWidget(showPassword_);
  layout->addWidget(expandFolders_);
  layout->addStretch(1);
  // About 60 average characters wide, so the note wraps at a stable width.
  note_->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
  // Room for the warning on two lines in bold, so that the rows below never
  // move or cover it when the note changes while the window is open.
  QFont bold = note_->font();
  bold.setBold(true);
  note_->setMinimumHeight(QFontMetrics(bold).lineSpacing() * 2);
  // Each spin change re-rates the note; the two check boxes only switch their value boxes and unit
  // labels on and off.
  connect(minPassword_, &QSpinBox::valueChanged, this, &TOptionsDialog::UpdateNote);
  connect(autoClose_, &QCheckBox::toggled, this, &TOptionsDialog::UpdateEnabled);
  connect(expiry_, &QCheckBox::toggled, this, &TOptionsDialog::UpdateEnabled);
  return page;
}

QWidget* TOptionsDialog::MakeLocationsPage() {
  QWidget* page = MakePage(*pages_, sopt_locations);
  folderList_ = new QListWidget(page);
  NameControl(*folderList_, sopt_folders);
  add_ = MakeButton(sopt_add, page);
  edit_ = MakeButton(sopt_edit, page);
  remove_ = MakeButton(sopt_remove, page);
  template_ = MakeLineEdit(sopt_template, page);
  templateLabel_ = MakeLabel(sopt_template, *template_, page);
  auto* side = new QVBoxLayout;
  side->addWidget(add_);
  side->addWidget(edit_);
  side->addWidget(remove_);
  side->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(folderList_, 1);
  body->addLayout(side);
  auto* templateRow = new QHBoxLayout;
  templateRow->addWidget(templateLabel_);
  templateRow->addWidget(template_, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(MakeLabel(sopt_folders, *folderList_, page));
  layout->addLayout(body, 1);
  layout->addLayout(templateRow);
  // Edit and Remove follow the selected row; a double click edits, and EditFolder itself turns
  // policy rows away.
  connect(folderList_, &QListWidget::currentRowChanged, this, &TOptionsDialog::UpdateEnabled);
  connect(folderList_, &QListWidget::itemDoubleClicked, this, &TOptionsDialog::EditFolder);
  connect(add_, &QPushButton::clicked, this, &TOptionsDialog::AddFolder);
  connect(edit_, &QPushButton::clicked, this, &TOptionsDialog::EditFolder);
  connect(remove_, &QPushButton::clicked, this, &TOptionsDialog::RemoveFolder);
  return page;
}

QWidget* TOptionsDialog::MakeBackupPage() {
  QWidget* page = MakePage(*pages_, sopt_backup);
  backupOnSave_ = MakeCheckBox(sopt_backuponsave, page);
  backupCount_ = NumberBox(sopt_backupcount, kBackupCountRange, page);
  backupCountLabel_ = MakeLabel(sopt_backupcount, *backupCount_, page);
  backupFolder_ = MakeLineEdit(sopt_backupfolder, page);
  browseBackup_ = MakeButton(sopt_browse, page);
  browseBackup_->setObjectName(QStringLiteral("browseBackupFolder"));
  browseBackup_->setAccessibleName(Text(soptchoosebackupfolder));
  // The browse button is held to four times the width of its "..." caption.
  browseBackup_->setMaximumWidth(browseBackup_->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 4);
  // Room for about 50 average characters of the folder path.
  backupFolder_->setMinimumWidth(backupFolder_->fontMetrics().averageCharWidth() * 50);
  auto* form = new QFormLayout;
  form->addRow(backupCountLabel_, backupCount_);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(backupFolder_, 1);
  folderRow->addWidget(browseBackup_);
  form->addRow(MakeLabel(sopt_backupfolder, *backupFolder_, page), folderRow);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(backupOnSave_);
  layout->addLayout(form);
  layout->addStretch(1);
  // The backup switch enables or disables the copy count and its label.
  connect(backupOnSave_, &QCheckBox::toggled, this, &TOptionsDialog::UpdateEnabled);
  connect(browseBackup_, &QPushButton::clicked, this, &TOptionsDialog::BrowseBackupFolder);
  return page;
}

void TOptionsDialog::Fill() {
  minPassword_->setValue(values_.minBasePassword);
  autoClose_->setChecked(values_.autoClose);
  seconds_->setText(Text(values_.autoCloseSeconds));
  expiry_->setChecked(values_.defExpTimeEnabled);
  days_->setText(Text(values_.defExpTime));
  showPassword_->setChecked(values_.defShowPassword);
  expandFolders_->setChecked(values_.expandFolders);
  template_->setText(Text(values_.fileNameTemplate));
  // The template row is hidden outright when the values say so; whether it can be typed into is
  // decided separately in the constructor.
  templateLabel_->setVisible(values_.templateShown);
  template_->setVisible(values_.templateShown);
  backupOnSave_->setChecked(values_.backupOnSave);
  // Policy can lock the backup switch and the backup folder: the switch and the browse button are
  // disabled and the folder text made read-only.
  backupOnSave_->setEnabled(values_.backupOnSaveEditable);
  backupCount_->setText(Text(values_.backupCount));
  backupFolder_->setText(Text(values_.backupFolder));
  backupFolder_->setReadOnly(!values_.backupFolderEditable);
  browseBackup_->setEnabled(values_.backupFolderEditable);
  // Selects the first entry when there is one, none (-1) for an empty list.
  FillFolders(folders_.empty() ? -1 : 0);
  // The spin box emits valueChanged only when its value actually changes, so the note is set here
  // explicitly as well.
  UpdateNote();
}

void TOptionsDialog::FillFolders(int selected) {
  // Rebuilt from folders_ in order, so list row i always stands for folders_[i].
  folderList_->clear();
  for (const TDatabaseFolder& folder : folders_) {
    auto* item = new QListWidgetItem(folder.fromPolicy ? Text(FormatMessage(sopt_policyfolder, folder.path))
                                                       : Text(folder.path),
                                     folderList_);
    // A policy entry is locked: shown greyed, never edited or removed.
    if (folder.fromPolicy) item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
  }
  // A row of -1 clears the selection; UpdateEnabled is called directly because currentRowChanged
  // need not fire when the row does not change.
  folderList_->setCurrentRow(selected);
  UpdateEnabled();
}

void TOptionsDialog::UpdateEnabled() {
  // Each value box and its unit label are enabled only while their check box is ticked.
  for (QWidget* control : {static_cast<QWidget*>(seconds_), static_cast<QWidget*>(secondsLabel_)})
    control->setEnabled(autoClose_->isChecked());
  for (QWidget* control : {static_cast<QWidget*>(days_), static_cast<QWidget*>(daysLabel_)})
    control->setEnabled(expiry_->isChecked());
  for (QWidget* control : {static_cast<QWidget*>(backupCount_), static_cast<QWidget*>(backupCountLabel_)})
    control->setEnabled(backupOnSave_->isChecked());
  const int row = folderList_->currentRow();
  // Edit and Remove need a valid row that is not from policy; e.g. row 0 with one policy folder at
  // the top leaves both disabled.
  const bool userEntry = row >= 0 && row < static_cast<int>(folders_.size()) && !folders_[row].fromPolicy;
  edit_->setEnabled(userEntry);
  remove_->setEnabled(userEntry);
}

void TOptionsDialog::UpdateNote() {
  // PasswordLengthNote gives the text for the chosen length and whether it is a warning.
  const TPasswordLengthNote note = PasswordLengthNote(minPassword_->value());
  note_->setText(Text(note.text));
  QFont font = note_->font();
  font.setBold(note.warning);
  note_->setFont(font);
  QPalette palette = note_->palette();
  // A warning is bold in a fixed red colour; otherwise the label takes the dialog's normal text
  // colour back, undoing an earlier warning.
  palette.setColor(QPalette::WindowText, note.warning ? QColor(0x8b, 0, 0) : this->palette().color(QPalette::WindowText));
  note_->setPalette(palette);
  note_->setProperty("warning", note.warning);
}

void TOptionsDialog::PutFolder(const std::string& path, int replace) {
  // An entry that already holds the path is only selected: nothing is added, and on Edit the
  // edited row keeps its old path, e.g. editing row 2 to the path of row 1 selects row 1 and
  // changes nothing.
  const int existing = FindFolderEntry(folders_, path);
  if (existing >= 0) {
    FillFolders(existing);
    return;
  }
  if (replace >= 0) {
    // replace is a row index into folders_ and is used only when not negative.
    folders_[static_cast<std::size_t>(replace)].path = path;
    FillFolders(replace);
  } else {
    folders_.push_back({path, false});
    FillFolders(static_cast<int>(folders_.size()) - 1);
  }
}

void TOptionsDialog::AddFolder() {
  // Opens empty in add mode; the chosen path passes through FolderListPath before it reaches the
  // list.
  TAddFolderDialog dialog({}, false, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  PutFolder(FolderListPath(dialog.Path()), -1);
}

void TOptionsDialog::EditFolder() {
  const int row = folderList_->currentRow();
  // No selection or a policy row does nothing, even when reached by double click.
  if (row < 0 || folders_[row].fromPolicy) return;
  TAddFolderDialog dialog(folders_[row].path, true, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  const std::string path = FolderListPath(dialog.Path());
  // A path that SameFileName treats as the row's own is written over in place; only a different
  // path goes through PutFolder's duplicate search.
  if (SameFileName(path, folders_[row].path)) {
    folders_[row].path = path;
    FillFolders(row);
    return;
  }
  PutFolder(path, row);
}

void TOptionsDialog::RemoveFolder() {
  const int row = folderList_->currentRow();
  if (row < 0 || folders_[row].fromPolicy) return;
  // The entry is removed only after a Yes to the question naming its path.
  if (MsgBox(FormatMessage(soptremovefolder, folders_[row].path), kMbYesNo | kMbIconQuestion) != kIdYes) return;
  folders_.erase(folders_.begin() + row);
  // The selection stays on the same row or moves to the new last one: removing row 2 of three
  // selects row 1, removing the only entry selects none.
  FillFolders(std::min(row, static_cast<int>(folders_.size()) - 1));
}

void TOptionsDialog::BrowseBackupFolder() {
  // The chooser opens at the folder typed so far; on cancel the box is left as it was.
  const std::optional<std::string> folder = AskFolder(soptchoosebackupfolder, Utf8(backupFolder_->text()));
  if (folder) backupFolder_->setText(Text(*folder));
}

void TOptionsDialog::ReadControls() {
  // Policy entries are only counted and user entries copied in list order; both are reset first
  // because values_ is reused on every OK.
  values_.policyFolderCount = 0;
  values_.userFolders.clear();
  for (const TDatabaseFolder& folder : folders_) {
    if (folder.fromPolicy)
      ++values_.policyFolderCount;
    else
      values_.userFolders.push_back(folder.path);
  }
  // The template is taken as typed, even while read-only or hidden.
  values_.fileNameTemplate = Utf8(template_->text());
  values_.minBasePassword = minPassword_->value();
  values_.autoClose = autoClose_->isChecked();
  // Seconds and days are clamped into their ranges here, while empty or non-numeric text passes
  // through trimmed.
  values_.autoCloseSeconds = InRange(seconds_->text(), kSecondsRange);
  values_.defExpTimeEnabled = expiry_->isChecked();
  values_.defExpTime = InRange(days_->text(), kDaysRange);
  values_.defShowPassword = showPassword_->isChecked();
  values_.expandFolders = expandFolders_->isChecked();
  values_.backupOnSave = backupOnSave_->isChecked();
  values_.backupCount = Utf8(backupCount_->text().trimmed());  // 0 switches the copies off
  values_.backupFolder = Utf8(backupFolder_->text());
}

void TOptionsDialog::accept() {
  ReadControls();
  TOptionsSaveHooks hooks;
  // Saving user folders both sets and persists them; renaming ignores the string it is handed and
  // renames every database.
  hooks.saveUserFolders = [](const std::vector<std::string>& folders) {
    SetUserFolders(folders);
    SaveUserFolders();
  };
  hooks.renameDatabaseFiles = [](const std::string&) { RenameAllDatabases(); };
  // The result tells whether the save went through, was canceled or failed, or which field needs
  // fixing.
  const TOptionsSaveResult result = SaveOptions(values_, hooks);
  // The service tidies the values: show them as they are now.
  template_->setText(Text(values_.fileNameTemplate));
  autoClose_->setChecked(values_.autoClose);
  expiry_->setChecked(values_.defExpTimeEnabled);
  // The backup switch is written back only while it is editable.
  if (values_.backupOnSaveEditable) backupOnSave_->setChecked(values_.backupOnSave);
  switch (result) {
    // Only Saved closes the window; the fix results open the Locations page with focus on the
    // field concerned, and Canceled or Failed leave the window as it is for another try.
    case TOptionsSaveResult::Saved: QDialog::accept(); return;
    case TOptionsSaveResult::FixFolders:
      pages_->setCurrentIndex(static_cast<int>(TOptionsPage::Locations));
      add_->setFocus();
      return;
    case TOptionsSaveResult::FixTemplate:
      pages_->setCurrentIndex(static_cast<int>(TOptionsPage::Locations));
      template_->setFocus();
      return;
    case TOptionsSaveResult::Canceled:
    case TOptionsSaveResult::Failed: return;
  }
}

TAddFolderDialog::TAddFolderDialog(const std::string& path, bool editing, QWidget* parent) : QDialog(parent) {
  // The same window serves Add and Edit; only the caption and control name differ.
  const std::string_view caption = editing ? seditfolder_caption : saddfolder_caption;
  setWindowTitle(Text(caption));
  NameControl(*this, caption);
  path_ = MakeLineEdit(saddfolder_path, this);
  path_->setText(Text(path));
  // Room for about 50 average characters of the path.
  path_->setMinimumWidth(path_->fontMetrics().averageCharWidth() * 50);
  QPushButton* browse = MakeButton(sopt_browse, this);
  browse->setObjectName(QStringLiteral("browse"));
  browse->setAccessibleName(Text(saddfolder_choose));
  browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 4);
  auto* note = new QLabel(Text(saddfolder_note), this);
  auto* row = new QHBoxLayout;
  row->addWidget(MakeLabel(saddfolder_path, *path_, this));
  row->addWidget(path_, 1);
  row->addWidget(browse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(note);
  layout->addWidget(MakeOkCancelButtons(*this));
  // The chooser starts at the text in the box and replaces it only when a folder is chosen.
  connect(browse, &QPushButton::clicked, this, [this] {
    if (const std::optional<std::string> folder = AskFolder(saddfolder_choose, Utf8(path_->text())))
      path_->setText(Text(*folder));
  });
  path_->setFocus();
}

// Leading and trailing blanks never reach the caller or AcceptFolderPath.
std::string TAddFolderDialog::Path() const { return Utf8(path_->text().trimmed()); }

void TAddFolderDialog::accept() {
  // A refused path keeps the window open with focus back in the box.
  if (!AcceptFolderPath(Path())) {
    path_->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace corvane
