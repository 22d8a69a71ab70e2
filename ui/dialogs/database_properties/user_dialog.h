#pragma once
// The user/group window ("New user", "New group", "Edit user", "Edit group")
// and the select-users window of the database-properties Users page. Thin
// views over the user rules (app/users/user_edit.h); they edit the dialog's
// working copy of the users list.

#include <vector>

#include <QDialog>

#include "app/users/user_edit.h"
#include "platform/system_accounts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace corvane {

class TUserDialog : public QDialog {
  Q_OBJECT
 public:
  // Edits `entry` of `users`, or a new user or group (`entry` nullptr,
  // `group` telling which). `editable` false shows a viewer.
  TUserDialog(TPwdBaseUsersList& users, TPwdBaseUser* entry, bool group, bool requireLogon, bool editable,
              QWidget* parent);

  // The entry added or changed by OK.
  TPwdBaseUser* Entry() const { return entry_; }

  // OK: checks the values (the message, the General page and the control
  // when refused), then applies them to the entry or adds the new one.
  void accept() override;

 private:
  QWidget* MakeGeneralPage(bool editable);
  QWidget* MakeLinksPage(bool editable);
  void UpdateEnabled();
  void AdministratorToggled();
  void BrowseAccount();
  void AddLinks();
  void RemoveLinks();
  void FillLinks();
  TUserEditValues Values() const;

  TPwdBaseUsersList& users_;
  TPwdBaseUser* entry_;
  bool group_;
  bool requireLogon_;
  bool editable_;
  TUserFieldLocks locks_;
  std::string accountId_;
  std::vector<TGuid> links_;
  QTabWidget* pages_;
  QLineEdit* name_;
  QLineEdit* password_;
  QLineEdit* retype_;
  QLabel* passwordLabel_;
  QLabel* retypeLabel_;
  QLineEdit* description_;
  QCheckBox* ntAuthentication_;
  QPushButton* browse_;
  QCheckBox* disabled_;
  std::vector<QCheckBox*> rights_;  // in the order of kRightBoxes
  QTreeWidget* linksList_;
  QPushButton* add_;
  QPushButton* remove_;
};

// "Select users" / "Select groups": the entries of `candidates` as a list
// (columns "Name", "Description", several may be selected).
class TSelectUsersDialog : public QDialog {
  Q_OBJECT
 public:
  TSelectUsersDialog(std::vector<const TPwdBaseUser*> candidates, bool groups, QWidget* parent);
  // The identifiers of the chosen entries, in list order.
  std::vector<TGuid> Chosen() const;

 private:
  std::vector<const TPwdBaseUser*> candidates_;
  QTreeWidget* list_;
};

// The operating-system accounts (users or groups) to pick one from.
class TSelectAccountDialog : public QDialog {
  Q_OBJECT
 public:
  TSelectAccountDialog(std::vector<TSystemAccount> accounts, bool groups, QWidget* parent);
  // The chosen account; an empty name when none.
  TSystemAccount Chosen() const;

 private:
  std::vector<TSystemAccount> accounts_;
  QTreeWidget* list_;
};

}  // namespace corvane
