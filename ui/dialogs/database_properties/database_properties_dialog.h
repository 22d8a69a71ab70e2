#pragma once
// The database-properties window: five pages ("General", "Users",
// "Encryption", "Parameters", "Backup") over the properties the session reads
// and applies (app/session/properties.h). The enabling follows
// app/session/properties_form.h, OK the checks of app/users/properties_check.h;
// a refused value keeps the window open on its page with its control focused.

#include <string>
#include <vector>

#include <QDialog>

#include "app/session/properties.h"
#include "app/users/properties_check.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace corvane {

// Registers the window as the session's properties editor, so that
// EditDatabaseProperties (and with it "Properties..." and "New database...")
// shows it over the innermost window of `mainWindow`.
void InstallDatabasePropertiesEditor(QWidget* mainWindow);

// Shows the properties of `base` and applies them on OK (errors shown); the
// Parameters page first when `fromLogging`. True when OK was pressed.
bool RunDatabasePropertiesDialog(TPwdBase& base, bool fromLogging, QWidget* parent);

class TDatabasePropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  // `values` as ReadDatabaseProperties gives them; `openedFileName` the file
  // the database has ("" or a missing file for a new database).
  TDatabasePropertiesDialog(TDatabaseProperties values, std::string openedFileName, bool editable,
                            QWidget* parent);

  // The confirmed values (after OK).
  TDatabaseProperties& Values() { return values_; }
  void ShowPage(TPropertiesPage page);

  void accept() override;

 private:
  QWidget* MakeGeneralPage();
  QWidget* MakeUsersPage();
  QWidget* MakeEncryptionPage();
  QWidget* MakeParametersPage();
  QWidget* MakeBackupPage();
  void Fill();
  void FillLocations();
  void FillUsers(int selected);
  void UpdateEnabled();
  void UpdateCaption();
  void LocationChosen(int index);
  void ManageLocations();
  void CipherToggled(QCheckBox* box);
  void AddEntry(bool group);
  void EditEntry();
  void DeleteEntry();
  void RequireLogonClicked();
  void BrowseBackupFolder();
  int SelectedUser() const;
  // The values of the controls, for the checks.
  void ReadControls();
  QWidget* ControlFor(const TPropertiesCheck& check);

  TDatabaseProperties values_;
  std::string openedFileName_;
  bool editable_;
  bool newDatabase_;
  bool logActionsAtStart_;
  QTabWidget* pages_;
  QPushButton* ok_ = nullptr;  // set once the pages are built
  // General
  QLineEdit* name_;
  QComboBox* location_;
  QPushButton* manageLocations_;
  QLineEdit* fileName_;
  QLineEdit* description_;
  QLineEdit* password_;
  QLineEdit* retype_;
  QLabel* retypeLabel_;
  // Users
  QTreeWidget* users_;
  QPushButton* addUser_;
  QPushButton* addGroup_;
  QPushButton* editUser_;
  QPushButton* deleteUser_;
  QCheckBox* requireLogon_;
  QCheckBox* autoLogon_;
  // Encryption
  std::vector<QCheckBox*> ciphers_;  // in the registry's order
  // Parameters
  QCheckBox* concurrent_;
  QCheckBox* sortOrder_;
  QCheckBox* logChanges_;
  QCheckBox* logActions_;
  QLineEdit* logServer_;
  QLabel* logServerLabel_;
  QCheckBox* skipMobile_;
  QCheckBox* overrideAutoClose_;
  QCheckBox* closeWhenInactive_;
  QSpinBox* seconds_;
  QLabel* secondsLabel_;
  // Backup
  QRadioButton* globalBackup_;
  QRadioButton* individualBackup_;
  QCheckBox* makeBackup_;
  QSpinBox* backupCount_;
  QLabel* backupCountLabel_;
  QLineEdit* backupFolder_;
  QLabel* backupFolderLabel_;
  QPushButton* browseBackup_;
};

}  // namespace corvane
