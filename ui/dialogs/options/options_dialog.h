#pragma once
// "Options": the program-wide settings on three pages ("General",
// "Locations", "Backup") over the options services (app/settings/
// options_save.h, options_rules.h), and the add-folder window of its folder
// list.

#include <string>
#include <vector>

#include <QDialog>

#include "app/locations/folders.h"
#include "app/settings/options_save.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace corvane {

enum class TOptionsPage { General, Locations, Backup };

// Shows the options on `page` and saves them on OK (the folder list, and
// the renaming of every database file when the template changed). True when
// saved: the caller reloads the main window's settings and tree. Without
// `renamingAllowed` the file-name template is shown read-only: renaming
// closes every open database, which must not happen under a window that
// edits one of them.
bool RunOptionsDialog(QWidget* parent, TOptionsPage page = TOptionsPage::General, bool renamingAllowed = true);

class TOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  TOptionsDialog(TOptionsValues values, TOptionsPage page, QWidget* parent, bool renamingAllowed = true);
  void accept() override;

 private:
  QWidget* MakeGeneralPage();
  QWidget* MakeLocationsPage();
  QWidget* MakeBackupPage();
  void Fill();
  void FillFolders(int selected);
  void UpdateEnabled();
  void UpdateNote();
  void AddFolder();
  void EditFolder();
  void RemoveFolder();
  void BrowseBackupFolder();
  // Puts `path` into the list (Add appends, Edit replaces row `replace`),
  // or selects the entry that holds it already.
  void PutFolder(const std::string& path, int replace);
  void ReadControls();

  TOptionsValues values_;
  std::vector<TDatabaseFolder> folders_;  // policy entries first
  QTabWidget* pages_;
  QSpinBox* minPassword_;
  QLabel* note_;
  QCheckBox* autoClose_;
  QLineEdit* seconds_;
  QLabel* secondsLabel_;
  QCheckBox* expiry_;
  QLineEdit* days_;
  QLabel* daysLabel_;
  QCheckBox* showPassword_;
  QCheckBox* expandFolders_;
  QListWidget* folderList_;
  QPushButton* add_;
  QPushButton* edit_;
  QPushButton* remove_;
  QLabel* templateLabel_;
  QLineEdit* template_;
  QCheckBox* backupOnSave_;
  QLineEdit* backupCount_;
  QLabel* backupCountLabel_;
  QLineEdit* backupFolder_;
  QPushButton* browseBackup_;
};

// "Add folder" (or "Edit folder" with `path`): a folder path typed or
// chosen; OK checks it (AcceptFolderPath).
class TAddFolderDialog : public QDialog {
  Q_OBJECT
 public:
  TAddFolderDialog(const std::string& path, bool editing, QWidget* parent);
  std::string Path() const;
  void accept() override;

 private:
  QLineEdit* path_;
};

}  // namespace corvane
