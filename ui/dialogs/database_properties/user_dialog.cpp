/*
 * TUserDialog edits one user or group of a users list on two tabs, General and the links tab
 * (members or memberships). The constructor reads the starting values with ReadUserValues or
 * NewUserValues, fills the controls and lets UpdateEnabled apply the editable flag and the field
 * locks. The linked entries are kept as GUIDs in links_ and shown by FillLinks. OK gathers
 * Values(), runs CheckUserValues, then ApplyUserValues or AddUserEntry. The two chooser windows
 * share MakeChoiceWindow and map the selected rows back by index.
 */
#include "ui/dialogs/database_properties/user_dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/front_end/message_box.h"
#include "app/session/properties.h"
#include "app/users/properties_messages.h"
#include "app/users/user_links.h"
#include "platform/error.h"
#include "ui/dialogs/database_properties/texts.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"

namespace corvane {

namespace {

// Flat two-column list with no tree decoration; extended selection allows several rows, and the
// name column starts about 24 average characters wide while the description column stretches.
QTreeWidget* MakeEntriesList(std::string_view name, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  NameControl(*list, name);
  list->setColumnCount(2);
  list->setHeaderLabels({Text(sprop_column_name), Text(sprop_column_description)});
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->header()->setStretchLastSection(true);
  list->setColumnWidth(0, list->fontMetrics().averageCharWidth() * 24);
  return list;
}

// An item constructed with the list as parent is appended as the last top-level row and owned by
// the list.
void AddRow(QTreeWidget& list, const std::string& name, const std::string& description) {
  new QTreeWidgetItem(&list, {Text(name), Text(description)});
}

// A window that is one list of entries to choose from, with OK and Cancel:
// captioned, filled with `rows` (name and description), the first row
// current, a double click choosing. Returns the list.
QTreeWidget* MakeChoiceWindow(QDialog& dialog, std::string_view caption,
                              const std::vector<std::pair<std::string, std::string>>& rows) {
  dialog.setWindowTitle(Text(caption));
  NameControl(dialog, caption);
  QTreeWidget* list = MakeEntriesList(caption, &dialog);
  for (const auto& [name, description] : rows) AddRow(*list, name, description);
  // With no rows there is no current item, which TSelectAccountDialog::Chosen reports as an empty
  // account.
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(MakeOkCancelButtons(dialog));
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // Starts about 60 average characters wide and 20 text lines high.
  dialog.resize(dialog.fontMetrics().averageCharWidth() * 60, dialog.fontMetrics().height() * 20);
  return list;
}

std::string_view Caption(const TPwdBaseUser* entry, bool group) {
  if (entry) return group ? suser_editgroup : suser_edituser;
  return group ? suser_newgroup : suser_newuser;
}

}  // namespace

// When editing, group_ comes from the entry itself and `group` is ignored; locks_ is computed once
// here from the list as it stands, and UpdateEnabled reuses it.
TUserDialog::TUserDialog(TPwdBaseUsersList& users, TPwdBaseUser* entry, bool group, bool requireLogon,
                         bool editable, QWidget* parent)
    : QDialog(parent),
      users_(users),
      entry_(entry),
      group_(entry ? IsGroup(*entry) : group),
      requireLogon_(requireLogon),
      editable_(editable),
      locks_(UserFieldLocks(users, entry, requireLogon)) {
  setWindowTitle(Text(Caption(entry, group_)));
  NameControl(*this, Caption(entry, group_));
  // accountId_ and links_ hold no controls of their own, so working copies are kept for Values().
  const TUserEditValues values = entry ? ReadUserValues(*entry) : NewUserValues(users, group_);
  accountId_ = values.accountId;
  links_ = values.links;

  // The pages must be built before the fill below, because MakeGeneralPage and MakeLinksPage
  // create the controls it writes to.
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  pages_->addTab(MakeGeneralPage(editable), Text(sprop_general));
  pages_->addTab(MakeLinksPage(editable), Text(group_ ? suser_members : suser_memberof));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
  // A viewer shows a disabled OK; accept() also returns early when not editable.
  buttons->button(QDialogButtonBox::Ok)->setEnabled(editable);
  layout->addWidget(buttons);

  name_->setText(Text(values.name));
  password_->setText(Text(values.password.Text()));
  // The retype field gets the same text, so an unchanged password passes the match check.
  retype_->setText(Text(values.password.Text()));
  description_->setText(Text(values.description));
  ntAuthentication_->setChecked(values.ntAuthentication);
  disabled_->setChecked(values.disabled);
  // AdministratorToggled is already connected, so a rights string holding 'A' (e.g. "AV") ends
  // with every box checked, whatever the other letters.
  for (std::size_t i = 0; i < rights_.size(); ++i)
    rights_[i]->setChecked(values.checkedRights.find(kRightBoxes[i].letter) != std::string::npos);
  FillLinks();
  UpdateEnabled();
  name_->setFocus();
}

// `editable` is not used here; read-only state is applied later by UpdateEnabled from editable_.
QWidget* TUserDialog::MakeGeneralPage(bool editable) {
  auto* page = new QWidget(pages_);
  const std::string_view nameCaption = group_ ? suser_groupname : suser_username;
  name_ = MakeLineEdit(nameCaption, page);
  password_ = MakePasswordEdit(sprop_password, page);
  retype_ = MakePasswordEdit(sprop_retype, page);
  description_ = MakeLineEdit(sprop_description, page);
  ntAuthentication_ = MakeCheckBox(suser_ntauth, page);
  browse_ = MakeButton(sprop_browse, page);
  disabled_ = MakeCheckBox(suser_disabled, page);
  // The labels are kept so UpdateEnabled can disable them together with the password fields.
  passwordLabel_ = MakeLabel(sprop_password, *password_, page);
  retypeLabel_ = MakeLabel(sprop_retype, *retype_, page);

  auto* form = new QFormLayout;
  form->addRow(MakeLabel(nameCaption, *name_, page), name_);
  form->addRow(passwordLabel_, password_);
  form->addRow(retypeLabel_, retype_);
  form->addRow(MakeLabel(sprop_description, *description_, page), description_);
  // A group has no password of its own.
  passwordLabel_->setVisible(!group_);
  password_->setVisible(!group_);
  retypeLabel_->setVisible(!group_);
  retype_->setVisible(!group_);
  auto* ntRow = new QHBoxLayout;
  ntRow->addWidget(ntAuthentication_);
  ntRow->addStretch(1);
  ntRow->addWidget(browse_);

  auto* rightsBox = new QGroupBox(Text(suser_rights), page);
  NameControl(*rightsBox, suser_rights);
  auto* grid = new QGridLayout(rightsBox);
  // With 10 boxes half = (10 + 1) / 2 = 5: index % 5 gives the row and index / 5 the column, so
  // boxes 0–4 fill the first column and 5–9 the second; an odd count gives the first column the
  // extra box.
  const int half = (static_cast<int>(std::size(kRightBoxes)) + 1) / 2;
  for (const TRightBox& right : kRightBoxes) {
    QCheckBox* box = MakeCheckBox(right.caption, rightsBox);
    const int index = static_cast<int>(rights_.size());
    grid->addWidget(box, index % half, index / half);
    rights_.push_back(box);
  }
  // The front box is the first of kRightBoxes, 'A'.
  connect(rights_.front(), &QCheckBox::toggled, this, &TUserDialog::AdministratorToggled);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addLayout(ntRow);
  layout->addWidget(disabled_);
  layout->addWidget(rightsBox);
  layout->addStretch(1);
  name_->setMinimumWidth(name_->fontMetrics().averageCharWidth() * 36);

  connect(ntAuthentication_, &QCheckBox::toggled, this, &TUserDialog::UpdateEnabled);
  connect(browse_, &QPushButton::clicked, this, &TUserDialog::BrowseAccount);
  (void)editable;
  return page;
}

QWidget* TUserDialog::MakeLinksPage(bool editable) {
  auto* page = new QWidget(pages_);
  linksList_ = MakeEntriesList(group_ ? suser_members : suser_memberof, page);
  add_ = MakeButton(suser_add, page);
  remove_ = MakeButton(suser_remove, page);
  add_->setEnabled(editable);
  auto* side = new QVBoxLayout;
  side->addWidget(add_);
  side->addWidget(remove_);
  side->addStretch(1);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(linksList_, 1);
  layout->addLayout(side);
  connect(add_, &QPushButton::clicked, this, &TUserDialog::AddLinks);
  connect(remove_, &QPushButton::clicked, this, &TUserDialog::RemoveLinks);
  connect(linksList_, &QTreeWidget::itemSelectionChanged, this,
          [this] { remove_->setEnabled(editable_ && !linksList_->selectedItems().isEmpty()); });
  remove_->setEnabled(false);
  return page;
}

// Identity fields become read-only, not disabled; the password fields and labels are disabled
// while NT authentication is on, and Browse is enabled only then. While Administrator is checked,
// the other rights boxes stay checked but disabled.
void TUserDialog::UpdateEnabled() {
  const bool identity = editable_ && !locks_.identity;
  const bool nt = ntAuthentication_->isChecked();
  name_->setReadOnly(!identity);
  description_->setReadOnly(!identity);
  for (QWidget* control : {static_cast<QWidget*>(password_), static_cast<QWidget*>(retype_),
                           static_cast<QWidget*>(passwordLabel_), static_cast<QWidget*>(retypeLabel_)})
    control->setEnabled(identity && !nt);
  ntAuthentication_->setEnabled(identity);
  browse_->setEnabled(identity && nt);
  disabled_->setEnabled(editable_ && !locks_.identity);
  const bool rights = editable_ && !locks_.rights;
  const bool administrator = rights_.front()->isChecked();
  rights_.front()->setEnabled(rights);
  for (std::size_t i = 1; i < rights_.size(); ++i) rights_[i]->setEnabled(rights && !administrator);
}

// Unchecking Administrator leaves the other boxes checked and only re-enables them.
void TUserDialog::AdministratorToggled() {
  if (rights_.front()->isChecked())
    for (QCheckBox* box : rights_) box->setChecked(true);
  UpdateEnabled();
}

// Cancelling or picking a nameless account changes nothing; the account's description is used only
// when the description field is empty.
void TUserDialog::BrowseAccount() {
  TSelectAccountDialog dialog(group_ ? SystemGroups() : SystemUsers(), group_, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  const TSystemAccount account = dialog.Chosen();
  if (account.name.empty()) return;
  name_->setText(Text(account.name));
  accountId_ = account.id;
  if (description_->text().isEmpty()) description_->setText(Text(account.description));
}

// GUIDs that no longer resolve are skipped in the display but left in links_.
void TUserDialog::FillLinks() {
  linksList_->clear();
  for (const TGuid& guid : links_)
    if (const TPwdBaseUser* linked = users_.FindByGuid(guid)) AddRow(*linksList_, linked->Name(), linked->Description());
}

void TUserDialog::AddLinks() {
  // A group picks users as members and a user picks groups; the chosen GUIDs are appended in list
  // order.
  TSelectUsersDialog dialog(LinkCandidates(users_, group_, links_), /*groups=*/!group_, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  for (const TGuid& guid : dialog.Chosen()) links_.push_back(guid);
  FillLinks();
}

// The row counter advances only for GUIDs that resolve, matching FillLinks so row n is the n-th
// resolving GUID; unresolved GUIDs are not kept.
void TUserDialog::RemoveLinks() {
  std::vector<TGuid> kept;
  int row = 0;
  for (const TGuid& guid : links_) {
    if (!users_.FindByGuid(guid)) continue;  // FillLinks shows only the entries that exist
    QTreeWidgetItem* item = linksList_->topLevelItem(row++);
    if (!item || !item->isSelected()) kept.push_back(guid);
  }
  links_ = std::move(kept);
  FillLinks();
}

TUserEditValues TUserDialog::Values() const {
  TUserEditValues values;
  values.group = group_;
  values.name = Utf8(name_->text());
  if (!group_) {
    values.password = TSecretText(Utf8(password_->text()));
    values.retypePassword = TSecretText(Utf8(retype_->text()));
  } else {
    // A group has no password field, so both fields get the same placeholder and the password
    // checks see a match.
    values.password = TSecretText(kPasswordPlaceholder);
    values.retypePassword = TSecretText(kPasswordPlaceholder);
  }
  values.description = Utf8(description_->text());
  values.ntAuthentication = ntAuthentication_->isChecked();
  // The account id is kept only while NT authentication is checked.
  values.accountId = values.ntAuthentication ? accountId_ : std::string();
  values.disabled = disabled_->isChecked();
  // Letters follow kRightBoxes order, e.g. Administrator plus Insert data gives "AI".
  for (std::size_t i = 0; i < rights_.size(); ++i)
    if (rights_[i]->isChecked()) values.checkedRights.push_back(kRightBoxes[i].letter);
  values.links = links_;
  return values;
}

void TUserDialog::accept() {
  if (!editable_) return;
  const TUserEditValues values = Values();
  try {
    const std::string message = CheckUserValues(users_, entry_, values, requireLogon_);
    if (!message.empty()) {
      pages_->setCurrentIndex(0);
      // The two password messages send focus to the password field, any other message to the name
      // field; the window stays open on the General page.
      const bool aboutPassword = message == sprop_passwordsdiffer || message == sprop_emptypassword;
      MsgBox(message, kMbOk | kMbIconError);
      (aboutPassword ? password_ : name_)->setFocus();
      return;
    }
    if (entry_)
      ApplyUserValues(users_, *entry_, values, requireLogon_);
    else
      entry_ = &AddUserEntry(users_, values, requireLogon_);
  } catch (const TError& error) {
    pages_->setCurrentIndex(0);
    ShowError(error);
    name_->setFocus();
    return;
  }
  QDialog::accept();
}

TSelectUsersDialog::TSelectUsersDialog(std::vector<const TPwdBaseUser*> candidates, bool groups, QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const TPwdBaseUser* entry : candidates_) rows.emplace_back(entry->Name(), entry->Description());
  list_ = MakeChoiceWindow(*this, groups ? suser_selectgroups : suser_selectusers, rows);
}

std::vector<TGuid> TSelectUsersDialog::Chosen() const {
  std::vector<TGuid> chosen;
  for (int row = 0; row < list_->topLevelItemCount(); ++row)
    if (list_->topLevelItem(row)->isSelected()) chosen.push_back(candidates_[static_cast<std::size_t>(row)]->Guid());
  return chosen;
}

TSelectAccountDialog::TSelectAccountDialog(std::vector<TSystemAccount> accounts, bool groups, QWidget* parent)
    : QDialog(parent), accounts_(std::move(accounts)) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const TSystemAccount& account : accounts_) rows.emplace_back(account.name, account.description);
  list_ = MakeChoiceWindow(*this, groups ? suser_selectgroupaccount : suser_selectaccount, rows);
  // Replaces the extended selection set by MakeEntriesList, so at most one account is chosen.
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
}

TSystemAccount TSelectAccountDialog::Chosen() const {
  // Without a current item the index is -1 and an empty account is returned, which BrowseAccount
  // ignores.
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0) return {};
  return accounts_[static_cast<std::size_t>(row)];
}

}  // namespace corvane
