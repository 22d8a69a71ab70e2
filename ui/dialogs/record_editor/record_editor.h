#pragma once
// The record editor window: one tab page per section of the folder's field
// structure, a row of controls per field, and the "Files" page. A thin view
// over TRecordForm (app/record_editor/record_form.h): it shows the form,
// applies the row rules as the person types, and writes the controls back
// into the form for OK's checks.

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/record_editor/record_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace corvane {

class TAttachmentDraft;
class TFilesPage;
class TPwdBase;
class TStrengthLabel;

class TRecordEditor : public QDialog {
  Q_OBJECT
 public:
  // Shows `form` for record `recordId` of `base` (none: a new record); the
  // "View password" logging, the icon picker and the Files page use them.
  TRecordEditor(TPwdBase& base, TRecordForm form, std::optional<TGuid> recordId, QWidget* parent);

  // The Files page's list, or nullptr when the page was never visited
  // (the record's attachments then stay as they are).
  const TAttachmentDraft* FilesDraft() const;
  // Attaches files (full paths, UTF-8) on the Files page, which is selected.
  void AddFiles(const std::vector<std::string>& paths);

  // The form with the controls' values, for the commit after OK.
  const TRecordForm& Form();

  // OK: the checks of ValidateRecordForm; the first failure selects its
  // page, focuses its control and shows its message, and the window stays.
  void accept() override;
  // Closing from outside confirms: OK when the checks pass, silently;
  // otherwise the window is cancelled.
  void ForceConfirm();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct TRowView {
    QWidget* control = nullptr;  // what gets the focus
    QLineEdit* line = nullptr;
    QPlainTextEdit* multi = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* check = nullptr;  // checkbox rows; the "date set" box of date rows
    QDateEdit* date = nullptr;
    QSpinBox* days = nullptr;
    QCheckBox* show = nullptr;
    QToolButton* side = nullptr;
    TStrengthLabel* strength = nullptr;
  };

  QWidget* MakePage(int page);
  void MakeRow(int r, QWidget* page, QGridLayout* grid, int gridRow, int labelWidth);
  QWidget* MakeNumberBox(int r, TRowView& view, QWidget* page);
  QWidget* MakeDateBox(int r, TRowView& view, QWidget* page);
  void ReadControls();
  void ShowPassword(int r, bool show);
  void GeneratePassword(int r);
  void PasswordEdited();
  void ExpiryDateChanged(int r);
  void ExpiryCheckChanged(int r);
  void MovePastExpiry(int r);
  void UpdateCaption();
  void UpdateFilesCaption();
  void ChooseIcon();
  bool Validate(bool showProblem);

  TPwdBase& base_;
  TRecordForm form_;
  std::optional<TGuid> recordId_;
  std::vector<TRowView> views_;
  QTabWidget* tabs_;
  TFilesPage* files_ = nullptr;
  QToolButton* icon_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool shown_ = false;
};

}  // namespace corvane
