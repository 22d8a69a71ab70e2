#pragma once
// The synchronise window ("Synchronize %s"): a thin view over TSyncDialog
// (app/backup/synchronize_dialog.h), which holds the folder, the databases
// found, the remembered choice and what OK runs.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace corvane {

class TPwdBase;
class TSyncDialog;

// Shows the window for the open database `local`; on OK synchronises it
// with the chosen copy and reports. True when the synchronisation ran to its
// end (the caller refreshes the main window).
bool RunSynchronizeDialog(QWidget* parent, TPwdBase& local);

class TSynchronizeWindow : public QDialog {
  Q_OBJECT
 public:
  TSynchronizeWindow(TSyncDialog& sync, QWidget* parent);
  bool Ran() const { return ran_; }
  // OK: a folder typed but not yet scanned is scanned first (Enter in the
  // folder box scans); otherwise the synchronisation runs and the window
  // closes.
  void accept() override;

 private:
  void FolderLeft();
  void Browse();
  void Fill();

  TSyncDialog& sync_;
  bool ran_ = false;
  QLineEdit* folder_;
  QComboBox* list_;
  QCheckBox* twoWay_;
  QPushButton* ok_;
};

}  // namespace corvane
