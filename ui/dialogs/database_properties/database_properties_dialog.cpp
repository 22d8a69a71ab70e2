/*
 * Edits one database's properties on five pages, built in this order: general, users, encryption,
 * parameters and backup. The dialog keeps a TDatabaseProperties copy in values_. Fill loads
 * values_ into the controls once. Every relevant toggle, text or selection change reruns
 * UpdateEnabled, which asks PropertiesEnabled which controls may be used. The users page changes
 * values_.users through TUserDialog and rebuilds its list with FillUsers after each change. On OK,
 * ReadControls writes the controls back into values_ and CheckDatabaseProperties judges them; on
 * failure the right page and control are shown. RunDatabasePropertiesDialog then applies the
 * accepted values to the database.
 */
#include "ui/dialogs/database_properties/database_properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/backup/backup.h"
#include "app/front_end/choosers.h"
#include "app/front_end/message_box.h"
#include "app/locations/file_names.h"
#include "app/locations/folders.h"
#include "app/locations/path.h"
#include "app/session/auto_close.h"
#include "app/session/cipher_captions.h"
#include "app/session/log_action.h"
#include "app/session/properties_form.h"
#include "app/settings/app_path.h"
#include "app/settings/policies.h"
#include "app/users/properties_messages.h"
#include "app/users/user_edit.h"
#include "app/users/users_list_edit.h"
#include "engine/base.h"
#include "engine/cipher_registry.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "ui/dialogs/database_properties/texts.h"
#include "ui/dialogs/database_properties/user_dialog.h"
#include "ui/dialogs/options/options_dialog.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"

namespace corvane {

namespace {

// The seconds box counts up to a day; 0 reads as empty.
constexpr int kMaxAutoCloseSeconds = 86400;
// Upper limit of the backup count box; 0 is allowed.
constexpr int kMaxBackupCount = 999;

// Example: flags 0b0101, bit 0b0100 and on false give 0b0001; with on true, flags stay 0b0101.
void SetBit(std::uint32_t& flags, std::uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

// A row of a checkbox-led indented line: `lead` then the widgets.
QHBoxLayout* Indented(int indent) {
  // The leading spacing shifts the row right so it sits under the check box it depends on.
  auto* row = new QHBoxLayout;
  row->addSpacing(indent);
  return row;
}

}  // namespace

// Returns true whenever OK was pressed, even if applying then failed and an error was shown; false
// only when the dialog was cancelled.
bool RunDatabasePropertiesDialog(TPwdBase& base, bool fromLogging, QWidget* parent) {
  TDatabasePropertiesDialog dialog(ReadDatabaseProperties(base), base.FileName, PropertiesEditable(base),
                                   DialogParent(parent));
  // Opened from logging, the dialog starts on the parameters page, where the logging options are.
  if (fromLogging) dialog.ShowPage(TPropertiesPage::Parameters);
  if (RunModal(dialog) != QDialog::Accepted) return false;
  try {
    ApplyDatabaseProperties(base, dialog.Values());
  } catch (const TError& error) {
    ShowError(error);
  }
  return true;
}

void InstallDatabasePropertiesEditor(QWidget* mainWindow) {
  // The window is captured by pointer, so the editor must be replaced or cleared before that
  // window is destroyed. RunWindow clears it with an empty function.
  SetDatabasePropertiesEditor(
      [mainWindow](TPwdBase& base, bool fromLogging) { return RunDatabasePropertiesDialog(base, fromLogging, mainWindow); });
}

// newDatabase_ is true when there is no file name yet or no file on disk under it.
// logActionsAtStart_ keeps the logging choice the database came with, for the enable rules.
TDatabasePropertiesDialog::TDatabasePropertiesDialog(TDatabaseProperties values, std::string openedFileName,
                                                     bool editable, QWidget* parent)
    : QDialog(parent),
      values_(std::move(values)),
      openedFileName_(std::move(openedFileName)),
      editable_(editable),
      newDatabase_(openedFileName_.empty() || !FileExists(openedFileName_)),
      logActionsAtStart_(values_.logActions) {
  setObjectName(QStringLiteral("databaseProperties"));
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  MakeGeneralPage();
  MakeUsersPage();
  MakeEncryptionPage();
  MakeParametersPage();
  MakeBackupPage();
  QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
  // ok_ is set only after all pages exist. UpdateEnabled does nothing while it is unset, because
  // it reads controls from every page.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  Fill();
  // Run once more after Fill so every control matches the loaded values, including those whose
  // setters emitted nothing because the value did not change.
  UpdateEnabled();
  UpdateCaption();
  name_->setFocus();
}

QWidget* TDatabasePropertiesDialog::MakeGeneralPage() {
  QWidget* page = MakePage(*pages_, sprop_general);
  name_ = MakeLineEdit(sprop_name, page);
  location_ = new QComboBox(page);
  NameControl(*location_, sprop_location);
  manageLocations_ = MakeButton(sprop_managelocations, page);
  fileName_ = MakeLineEdit(sprop_filename, page);
  description_ = MakeLineEdit(sprop_description, page);
  password_ = MakePasswordEdit(sprop_password, page);
  retype_ = MakePasswordEdit(sprop_retype, page);
  // The retype label is kept so it can be enabled and disabled together with its box.
  retypeLabel_ = MakeLabel(sprop_retype, *retype_, page);
  auto* locationRow = new QHBoxLayout;
  locationRow->addWidget(location_, 1);
  locationRow->addWidget(manageLocations_);
  auto* form = new QFormLayout(page);
  form->addRow(MakeLabel(sprop_name, *name_, page), name_);
  form->addRow(MakeLabel(sprop_location, *location_, page), locationRow);
  form->addRow(MakeLabel(sprop_filename, *fileName_, page), fileName_);
  form->addRow(MakeLabel(sprop_description, *description_, page), description_);
  form->addRow(MakeLabel(sprop_password, *password_, page), password_);
  form->addRow(retypeLabel_, retype_);
  name_->setMinimumWidth(name_->fontMetrics().averageCharWidth() * 50);
  connect(name_, &QLineEdit::textChanged, this, &TDatabasePropertiesDialog::UpdateCaption);
  // Typing a password reruns the enable rules, which decide whether the retype box is needed.
  connect(password_, &QLineEdit::textChanged, this, &TDatabasePropertiesDialog::UpdateEnabled);
  // `activated` fires only on the person's choice, so FillLocations' own setCurrentIndex does not
  // rewrite the file name.
  connect(location_, &QComboBox::activated, this, &TDatabasePropertiesDialog::LocationChosen);
  connect(manageLocations_, &QPushButton::clicked, this, &TDatabasePropertiesDialog::ManageLocations);
  return page;
}

QWidget* TDatabasePropertiesDialog::MakeUsersPage() {
  QWidget* page = MakePage(*pages_, sprop_users);
  users_ = new QTreeWidget(page);
  NameControl(*users_, sprop_userslist);
  users_->setColumnCount(2);
  users_->setHeaderLabels({Text(sprop_column_name), Text(sprop_column_description)});
  users_->setRootIsDecorated(false);
  users_->header()->setStretchLastSection(true);
  // The name column is about 24 average characters wide; the description column takes the rest.
  users_->setColumnWidth(0, users_->fontMetrics().averageCharWidth() * 24);
  addUser_ = MakeButton(sprop_adduser, page);
  addGroup_ = MakeButton(sprop_addgroup, page);
  editUser_ = MakeButton(sprop_edituser, page);
  deleteUser_ = MakeButton(sprop_deleteuser, page);
  requireLogon_ = MakeCheckBox(sprop_requirelogon, page);
  autoLogon_ = MakeCheckBox(sprop_autologon, page);
  auto* side = new QVBoxLayout;
  for (QPushButton* button : {addUser_, addGroup_, editUser_, deleteUser_}) side->addWidget(button);
  side->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(users_, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(MakeLabel(sprop_userslist, *users_, page));
  layout->addLayout(body, 1);
  layout->addWidget(requireLogon_);
  layout->addWidget(autoLogon_);
  connect(users_, &QTreeWidget::currentItemChanged, this, &TDatabasePropertiesDialog::UpdateEnabled);
  connect(users_, &QTreeWidget::itemDoubleClicked, this, &TDatabasePropertiesDialog::EditEntry);
  connect(addUser_, &QPushButton::clicked, this, [this] { AddEntry(false); });
  connect(addGroup_, &QPushButton::clicked, this, [this] { AddEntry(true); });
  connect(editUser_, &QPushButton::clicked, this, &TDatabasePropertiesDialog::EditEntry);
  connect(deleteUser_, &QPushButton::clicked, this, &TDatabasePropertiesDialog::DeleteEntry);
  // `clicked`, unlike `toggled`, does not fire for Fill's setChecked, so only the person's click
  // changes the default user.
  connect(requireLogon_, &QCheckBox::clicked, this, &TDatabasePropertiesDialog::RequireLogonClicked);
  return page;
}

QWidget* TDatabasePropertiesDialog::MakeEncryptionPage() {
  QWidget* page = MakePage(*pages_, sprop_encryption);
  auto* layout = new QVBoxLayout(page);
  auto* intro = new QLabel(Text(sprop_ciphers), page);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  // One box per registered cipher, in registry order. Fill and ReadControls rely on ciphers_[i]
  // belonging to RegisteredCiphers()[i].
  for (const TCipherInfo& cipher : RegisteredCiphers()) {
    QCheckBox* box = MakeCheckBox(CipherCaption(cipher), page);
    box->setObjectName(ControlObjectName(cipher.name) + QStringLiteral("Cipher"));
    connect(box, &QCheckBox::toggled, this, [this, box] { CipherToggled(box); });
    layout->addWidget(box);
    ciphers_.push_back(box);
  }
  layout->addStretch(1);
  return page;
}

QWidget* TDatabasePropertiesDialog::MakeParametersPage() {
  QWidget* page = MakePage(*pages_, sprop_parameters);
  // Indented rows start four average characters in.
  const int indent = fontMetrics().averageCharWidth() * 4;
  concurrent_ = MakeCheckBox(sprop_concurrent, page);
  sortOrder_ = MakeCheckBox(sprop_sortorder, page);
  logChanges_ = MakeCheckBox(sprop_logchanges, page);
  logActions_ = MakeCheckBox(sprop_logactions, page);
  logServer_ = MakeLineEdit(sprop_logserver, page);
  logServerLabel_ = MakeLabel(sprop_logserver, *logServer_, page);
  skipMobile_ = MakeCheckBox(sprop_skipmobile, page);
  overrideAutoClose_ = MakeCheckBox(sprop_overrideautoclose, page);
  closeWhenInactive_ = MakeCheckBox(sprop_closeinactive, page);
  seconds_ = new QSpinBox(page);
  seconds_->setObjectName(QStringLiteral("seconds"));
  seconds_->setAccessibleName(Text(sprop_seconds));
  seconds_->setRange(0, kMaxAutoCloseSeconds);
  seconds_->setSpecialValueText(QStringLiteral(" "));  // 0 shows as empty
  secondsLabel_ = new QLabel(Text(sprop_seconds), page);
  secondsLabel_->setObjectName(QStringLiteral("secondsLabel"));

  auto* layout = new QVBoxLayout(page);
  for (QCheckBox* box : {concurrent_, sortOrder_, logChanges_, logActions_}) layout->addWidget(box);
  QHBoxLayout* serverRow = Indented(indent);
  serverRow->addWidget(logServerLabel_);
  serverRow->addWidget(logServer_, 1);
  layout->addLayout(serverRow);
  QHBoxLayout* skipRow = Indented(indent);
  skipRow->addWidget(skipMobile_);
  layout->addLayout(skipRow);
  // Half a line of space separates the logging options from the auto-close options.
  layout->addSpacing(fontMetrics().height() / 2);
  layout->addWidget(overrideAutoClose_);
  QHBoxLayout* closeRow = Indented(indent);
  closeRow->addWidget(closeWhenInactive_);
  closeRow->addWidget(seconds_);
  closeRow->addWidget(secondsLabel_);
  closeRow->addStretch(1);
  layout->addLayout(closeRow);
  layout->addStretch(1);
  // These boxes govern the controls beneath them, so each toggle reruns the enable rules.
  for (QCheckBox* box : {logActions_, overrideAutoClose_, closeWhenInactive_})
    connect(box, &QCheckBox::toggled, this, &TDatabasePropertiesDialog::UpdateEnabled);
  return page;
}

QWidget* TDatabasePropertiesDialog::MakeBackupPage() {
  QWidget* page = MakePage(*pages_, sprop_backup);
  const int indent = fontMetrics().averageCharWidth() * 4;
  globalBackup_ = MakeRadioButton(sprop_globalbackup, page);
  individualBackup_ = MakeRadioButton(sprop_individualbackup, page);
  makeBackup_ = MakeCheckBox(sprop_makebackup, page);
  backupCount_ = new QSpinBox(page);
  NameControl(*backupCount_, sprop_backupcount);
  backupCount_->setRange(0, kMaxBackupCount);
  backupCountLabel_ = MakeLabel(sprop_backupcount, *backupCount_, page);
  backupFolder_ = MakeLineEdit(sprop_backupfolder, page);
  backupFolderLabel_ = MakeLabel(sprop_backupfolder, *backupFolder_, page);
  browseBackup_ = MakeButton(sprop_browse, page);
  // The group keeps the two radio buttons mutually exclusive.
  auto* group = new QButtonGroup(page);
  group->addButton(globalBackup_);
  group->addButton(individualBackup_);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(globalBackup_);
  layout->addWidget(individualBackup_);
  QHBoxLayout* makeRow = Indented(indent);
  makeRow->addWidget(makeBackup_);
  layout->addLayout(makeRow);
  auto* details = new QGridLayout;
  // Column 0 stays empty at twice the indent, so the count and folder rows sit deeper than the
  // check box above them.
  details->setColumnMinimumWidth(0, indent * 2);
  details->addWidget(backupCountLabel_, 0, 1);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(backupCount_);
  countRow->addStretch(1);
  details->addLayout(countRow, 0, 2, 1, 2);
  details->addWidget(backupFolderLabel_, 1, 1);
  details->addWidget(backupFolder_, 1, 2);
  details->addWidget(browseBackup_, 1, 3);
  details->setColumnStretch(2, 1);
  layout->addLayout(details);
  layout->addStretch(1);
  // Switching between the radio buttons always toggles individualBackup_, so watching it alone
  // covers both choices.
  for (QAbstractButton* box : {static_cast<QAbstractButton*>(individualBackup_), static_cast<QAbstractButton*>(makeBackup_)})
    connect(box, &QAbstractButton::toggled, this, &TDatabasePropertiesDialog::UpdateEnabled);
  connect(browseBackup_, &QPushButton::clicked, this, &TDatabasePropertiesDialog::BrowseBackupFolder);
  return page;
}

void TDatabasePropertiesDialog::Fill() {
  const std::uint32_t flags = values_.optionFlags;
  name_->setText(Text(values_.name));
  fileName_->setText(Text(values_.fileName));
  description_->setText(Text(values_.description));
  // The stored password goes into both boxes, so the retype box matches until the person edits the
  // password.
  password_->setText(Text(values_.password.Text()));
  retype_->setText(Text(values_.password.Text()));
  FillLocations();
  // Selects the first user, if there is one.
  FillUsers(0);
  requireLogon_->setChecked(values_.requireLogon);
  autoLogon_->setChecked(values_.autoLogonSystemUser);
  const std::span<const TCipherInfo> ciphers = RegisteredCiphers();
  for (std::size_t i = 0; i < ciphers.size(); ++i) {
    // Blocked so CipherToggled does not run while the stored choice is loaded.
    const QSignalBlocker quiet(ciphers_[i]);
    // Each cipher's id, as one character, is looked up in the algorithms string. Example: a string
    // holding the ids of the first and third registered ciphers checks exactly those two boxes.
    ciphers_[i]->setChecked(values_.algorithms.find(static_cast<char>(ciphers[i].id)) != std::string::npos);
  }
  concurrent_->setChecked(values_.concurrentWrite);
  sortOrder_->setChecked(flags & TPwdBase::kRememberSortOrder);
  logChanges_->setChecked(values_.logChanges);
  logActions_->setChecked(values_.logActions);
  logServer_->setText(Text(values_.logServer));
  skipMobile_->setChecked(flags & kSkipActionLoggingOnDevice);
  overrideAutoClose_->setChecked(flags & kOverrideAutoClose);
  closeWhenInactive_->setChecked(flags & kCloseWhenInactive);
  seconds_->setValue(values_.autoCloseSeconds);
  (flags & kIndividualBackup ? individualBackup_ : globalBackup_)->setChecked(true);
  makeBackup_->setChecked(flags & kMakeBackupCopies);
  backupCount_->setValue(values_.backupCount);
  backupFolder_->setText(Text(values_.backupFolder));
}

void TDatabasePropertiesDialog::FillLocations() {
  location_->clear();
  // The folder comes from the file name box, falling back to the stored name while the box is
  // empty.
  const std::string current = NormalFolder(FolderOfFile(fileName_->text().isEmpty() ? values_.fileName
                                                                                    : Utf8(fileName_->text())));
  int selected = -1;
  for (const TDatabaseFolder& folder : DatabaseFolders()) {
    const std::string path = NormalFolder(ExpandAppPath(folder.path));
    // If several listed folders match, the last of them is selected.
    if (SameFileName(path, current)) selected = location_->count();
    location_->addItem(Text(path));
  }
  if (selected < 0 && !current.empty()) {
    // A database outside the list still shows where it is.
    selected = location_->count();
    location_->addItem(Text(current));
  }
  // With no match and no current folder, selected stays -1 and no entry is shown.
  location_->setCurrentIndex(selected);
}

void TDatabasePropertiesDialog::FillUsers(int selected) {
  users_->clear();
  for (const TPwdBaseUser* entry : *values_.users) {
    auto* item = new QTreeWidgetItem(users_, {Text(entry->Name()), Text(entry->Description())});
    // Disabled entries are drawn in the palette's disabled text colour.
    if (!entry->Enabled()) item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
  }
  // Clamps to the last row. Example: after deleting row 2 of three users, FillUsers(2) finds two
  // rows and selects row 1. An empty list gives -1, and nothing is selected.
  if (selected >= users_->topLevelItemCount()) selected = users_->topLevelItemCount() - 1;
  if (selected >= 0) users_->setCurrentItem(users_->topLevelItem(selected));
  // The user count and the selection feed the enable rules, so they are rerun after every rebuild.
  UpdateEnabled();
}

int TDatabasePropertiesDialog::SelectedUser() const {
  return users_->currentItem() ? users_->indexOfTopLevelItem(users_->currentItem()) : -1;
}

void TDatabasePropertiesDialog::UpdateEnabled() {
  if (!ok_) return;  // still building
  TPropertiesFormState state;
  state.editable = editable_;
  // The policy is read on each call, not once when the dialog opens.
  state.optionsLocked = ReadPolicyBool(policy::DisableOptions, false);
  // The password counts as changed as soon as the box holds anything other than
  // kPasswordPlaceholder.
  state.passwordChanged = Utf8(password_->text()) != kPasswordPlaceholder;
  state.logActionsAtStart = logActionsAtStart_;
  state.logActions = logActions_->isChecked();
  state.individualBackup = individualBackup_->isChecked();
  state.makeBackup = makeBackup_->isChecked();
  state.overrideAutoClose = overrideAutoClose_->isChecked();
  state.closeWhenInactive = closeWhenInactive_->isChecked();
  state.userCount = values_.users->Count();
  state.systemAccountListed = values_.users->HasUserOfType(kAnyDomainType);
  state.selectedUser = SelectedUser();
  const TPropertiesEnabled on = PropertiesEnabled(state);

  // Read-only rather than disabled, so the values can still be selected and copied.
  for (QLineEdit* box : {name_, fileName_, description_, password_})
    box->setReadOnly(!on.editing);
  location_->setEnabled(on.editing);
  // The button is hidden, not greyed, when managing locations is not offered.
  manageLocations_->setVisible(on.manageLocations);
  retype_->setEnabled(on.retypePassword);
  retypeLabel_->setEnabled(on.retypePassword);
  addUser_->setEnabled(on.addUser);
  addGroup_->setEnabled(on.addUser);
  editUser_->setEnabled(on.editUser);
  deleteUser_->setEnabled(on.deleteUser);
  requireLogon_->setEnabled(on.requireLogon);
  autoLogon_->setEnabled(on.autoLogon);
  for (QCheckBox* box : ciphers_) box->setEnabled(on.editing);
  for (QCheckBox* box : {concurrent_, sortOrder_, logChanges_, overrideAutoClose_}) box->setEnabled(on.editing);
  logActions_->setEnabled(on.logActions);
  logServer_->setEnabled(on.logServer);
  logServerLabel_->setEnabled(on.logServer);
  skipMobile_->setEnabled(on.skipMobileLogging);
  closeWhenInactive_->setEnabled(on.closeWhenInactive);
  seconds_->setEnabled(on.autoCloseSeconds);
  secondsLabel_->setEnabled(on.autoCloseSeconds);
  globalBackup_->setEnabled(on.editing);
  individualBackup_->setEnabled(on.editing);
  makeBackup_->setEnabled(on.makeBackup);
  for (QWidget* control : {static_cast<QWidget*>(backupCount_), static_cast<QWidget*>(backupCountLabel_),
                           static_cast<QWidget*>(backupFolder_), static_cast<QWidget*>(backupFolderLabel_),
                           static_cast<QWidget*>(browseBackup_)})
    control->setEnabled(on.backupDetails);
  // OK is usable only when editing is allowed; accept also refuses when the dialog is not
  // editable.
  ok_->setEnabled(on.editing);
}

void TDatabasePropertiesDialog::UpdateCaption() {
  // The title follows the name as it is typed.
  setWindowTitle(Text(FormatMessage(sprop_caption, Utf8(name_->text()))));
}

// The enum value is used as the tab index, so TPropertiesPage must list the pages in the order
// they are created.
void TDatabasePropertiesDialog::ShowPage(TPropertiesPage page) { pages_->setCurrentIndex(static_cast<int>(page)); }

// Choosing the folder the opened file already lives in restores its name; any other folder gets a
// fresh name from NewDatabaseFileName. A negative index means no entry and changes nothing.
void TDatabasePropertiesDialog::LocationChosen(int index) {
  if (index < 0) return;
  const std::string folder = Utf8(location_->itemText(index));
  if (!openedFileName_.empty() && SameFileName(NormalFolder(FolderOfFile(openedFileName_)), folder))
    fileName_->setText(Text(openedFileName_));
  else
    fileName_->setText(Text(NewDatabaseFileName(folder)));
}

void TDatabasePropertiesDialog::ManageLocations() {
  // The database shown here stays open: no renaming of every file now.
  if (!RunOptionsDialog(this, TOptionsPage::Locations, /*renamingAllowed=*/false)) return;
  // The location list may have changed, so it is rebuilt. The selection is found again from the
  // file name box.
  FillLocations();
}

void TDatabasePropertiesDialog::CipherToggled(QCheckBox* box) {
  // A database is never stored unencrypted: the last cipher stays checked.
  if (box->isChecked()) return;
  for (QCheckBox* other : ciphers_)
    if (other->isChecked()) return;
  // Blocked so that re-checking the box does not call this method a second time.
  const QSignalBlocker quiet(box);
  box->setChecked(true);
}

// A null entry asks TUserDialog for a new user or group. The list is rebuilt with the new entry
// selected; a negative index from IndexOf leaves no row selected.
void TDatabasePropertiesDialog::AddEntry(bool group) {
  TUserDialog dialog(*values_.users, nullptr, group, requireLogon_->isChecked(), editable_, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  FillUsers(values_.users->IndexOf(dialog.Entry()));
}

void TDatabasePropertiesDialog::EditEntry() {
  const int index = SelectedUser();
  if (index < 0) return;
  TUserDialog dialog(*values_.users, (*values_.users)[index], false, requireLogon_->isChecked(), editable_, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  // The rebuilt list keeps the edited row selected.
  FillUsers(index);
}

// Nothing happens when the dialog is read-only, when MayDeleteUser forbids the selected row, or
// when the person declines the confirmation.
void TDatabasePropertiesDialog::DeleteEntry() {
  const int index = SelectedUser();
  if (!editable_ || !MayDeleteUser(*values_.users, index)) return;
  if (!ConfirmDeleteUser(*(*values_.users)[index])) return;
  try {
    DeleteUserEntry(*values_.users, index);
  } catch (const TError& error) {
    ShowError(error);
  }
  // Rebuilt even after a failed deletion, so the list always matches values_.users. The clamp in
  // FillUsers then selects a row that exists.
  FillUsers(index);
}

void TDatabasePropertiesDialog::RequireLogonClicked() {
  // The default user may open the database exactly when no logon is required.
  if (values_.users->Count() > 0) (*values_.users)[0]->SetEnabled(!requireLogon_->isChecked());
  // Entry 0 is treated as the default user. Checking the box disables it, and the rebuilt list
  // shows it greyed.
  FillUsers(SelectedUser());
}

void TDatabasePropertiesDialog::BrowseBackupFolder() {
  // A missing result means the choice was cancelled, and the folder box keeps its text.
  const std::optional<std::string> folder = AskFolder(sprop_backupfolder, Utf8(backupFolder_->text()));
  if (folder) backupFolder_->setText(Text(*folder));
}

// Writes every control back into values_. Bits set by SetBit change only those positions, so other
// bits of optionFlags keep their stored state.
void TDatabasePropertiesDialog::ReadControls() {
  values_.name = Utf8(name_->text());
  values_.fileName = Utf8(fileName_->text());
  values_.description = Utf8(description_->text());
  values_.password = TSecretText(Utf8(password_->text()));
  values_.logServer = Utf8(logServer_->text());
  values_.requireLogon = requireLogon_->isChecked();
  values_.autoLogonSystemUser = autoLogon_->isChecked();
  values_.concurrentWrite = concurrent_->isChecked();
  values_.logActions = logActions_->isChecked();
  values_.logChanges = logChanges_->isChecked();
  std::uint32_t& flags = values_.optionFlags;
  SetBit(flags, TPwdBase::kRememberSortOrder, sortOrder_->isChecked());
  SetBit(flags, kIndividualBackup, individualBackup_->isChecked());
  SetBit(flags, kMakeBackupCopies, makeBackup_->isChecked());
  SetBit(flags, kOverrideAutoClose, overrideAutoClose_->isChecked());
  // An empty seconds box leaves nothing to close after.
  SetBit(flags, kCloseWhenInactive, closeWhenInactive_->isChecked() && seconds_->value() > 0);
  SetBit(flags, kSkipActionLoggingOnDevice, skipMobile_->isChecked());
  values_.backupCount = backupCount_->value();
  values_.backupFolder = Utf8(backupFolder_->text());
  values_.autoCloseSeconds = seconds_->value();
  // The algorithm string is rebuilt in registry order from the checked boxes. CipherToggled keeps
  // at least one box checked, so the string is never empty.
  values_.algorithms.clear();
  const std::span<const TCipherInfo> ciphers = RegisteredCiphers();
  for (std::size_t i = 0; i < ciphers.size(); ++i)
    if (ciphers_[i]->isChecked()) values_.algorithms.push_back(static_cast<char>(ciphers[i].id));
}

// Maps a failed check to the control that gets focus. On the general page, the message tells the
// name, file name and password cases apart.
QWidget* TDatabasePropertiesDialog::ControlFor(const TPropertiesCheck& check) {
  switch (check.page) {
    case TPropertiesPage::General:
      if (check.message == sprop_noname) return name_;
      if (check.message.empty()) return fileName_;  // the move was cancelled
      return password_;
    case TPropertiesPage::Users: return users_;
    case TPropertiesPage::Parameters: return logServer_;
    case TPropertiesPage::Encryption: return ciphers_.front();
    case TPropertiesPage::Backup: return backupCount_;
  }
  // Reached only for a page value outside the enum.
  return name_;
}

void TDatabasePropertiesDialog::accept() {
  if (!editable_) return;
  // The checks judge values_, so the controls must be read into it first.
  ReadControls();
  const TSecretText retype(Utf8(retype_->text()));
  TPropertiesCheck check;
  try {
    // A TError from the checks is shown and the dialog stays open. A result that is not accepted
    // is handled below.
    check = CheckDatabaseProperties(values_, retype, openedFileName_, newDatabase_);
  } catch (const TError& error) {
    ShowError(error);
    return;
  }
  // The checks trim the name and the log server.
  name_->setText(Text(values_.name));
  // Both boxes show the trimmed text, so the person sees what will be stored.
  logServer_->setText(Text(values_.logServer));
  // On rejection: show the page and the message, if there is one, and focus the control. The user
  // list is rebuilt from values_, which the checks may have changed.
  if (!check.accepted) {
    ShowPage(check.page);
    if (!check.message.empty()) MsgBox(check.message, kMbOk | kMbIconError);
    ControlFor(check)->setFocus();
    FillUsers(SelectedUser());
    return;
  }
  // Only a fully accepted check closes the dialog with OK; RunDatabasePropertiesDialog then
  // applies Values().
  QDialog::accept();
}

}  // namespace corvane
