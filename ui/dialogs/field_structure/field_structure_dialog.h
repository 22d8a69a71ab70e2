#pragma once
// "Customize fields": the fields and sections of a folder's structure on two
// pages, with the field-properties, values and section-properties windows.
// Thin views over the editor's lists (app/field_structure/); nothing touches
// the database before the commit that follows OK.

#include <QDialog>

#include "app/field_structure/edit.h"
#include "platform/guid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace corvane {

class TPwdBase;

// The "Customize fields" command for the folder `folderId` of `base` (the
// database's own id for its root): chooses the structure (asking when the
// folder inherits one), shows the editor, and on OK commits it inside a
// write bracket and saves. True when committed; errors are shown.
bool RunFieldStructureEditor(QWidget* parent, TPwdBase& base, const TGuid& folderId);

class TFieldStructureDialog : public QDialog {
  Q_OBJECT
 public:
  TFieldStructureDialog(TFieldStructureEdit edit, QWidget* parent);
  const TFieldStructureEdit& Edit() const { return edit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeFieldsPage();
  QWidget* MakeSectionsPage();
  void FillFields(int selected);
  void FillSections(int selected);
  void UpdateButtons();
  void EditField(bool add);
  void DeleteField();
  void MoveField(bool up);
  void EditSection(bool add);
  void DeleteSection();
  void MoveSection(bool up);

  TFieldStructureEdit edit_;
  QTabWidget* pages_;
  QTreeWidget* fields_;
  QPushButton* addField_;
  QPushButton* editField_;
  QPushButton* deleteField_;
  QPushButton* fieldUp_;
  QPushButton* fieldDown_;
  QListWidget* sections_;
  QPushButton* addSection_;
  QPushButton* editSection_;
  QPushButton* deleteSection_;
  QPushButton* sectionUp_;
  QPushButton* sectionDown_;
};

// "New field" / "Field properties" for `rec`; OK checks the default value.
class TFieldPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  TFieldPropertiesDialog(const TPwdFieldRec& rec, const std::vector<std::string>& sections, bool adding,
                         QWidget* parent);
  const TPwdFieldRec& Rec() const { return rec_; }
  void accept() override;

 private:
  void TypeChosen(int index);
  void UpdateEnabled();
  void EditValues();

  TPwdFieldRec rec_;
  bool adding_;
  int shownType_;  // the type box's index before the last change
  QLineEdit* name_;
  QComboBox* type_;
  QComboBox* option_;
  QLabel* optionLabel_;
  QPushButton* values_;
  QComboBox* section_;
  QLineEdit* description_;
  QLineEdit* default_;
};

// "%s values": the predefined values, one per line.
class TFieldValuesDialog : public QDialog {
  Q_OBJECT
 public:
  TFieldValuesDialog(const std::string& fieldName, const std::string& values, QWidget* parent);
  std::string Values() const;

 private:
  QPlainTextEdit* values_;
};

// "New section" / "Section properties"; OK refuses a blank name.
class TSectionDialog : public QDialog {
  Q_OBJECT
 public:
  TSectionDialog(const std::string& name, bool adding, QWidget* parent);
  const std::string& Name() const { return name_; }
  void accept() override;

 private:
  std::string name_;
  QLineEdit* box_;
};

}  // namespace corvane
