/*
 * Implements the "Customize fields" command and its windows: RunFieldStructureEditor resolves the
 * folder, lets ChooseStructureFolder pick whose structure is edited, and copies it into a
 * TFieldStructureEdit. It then shows TFieldStructureDialog modally and commits the result inside a
 * TWriteBracket. Within the dialog, edit_ is the only source of truth. Each action changes it
 * through an app-level helper that returns the row to select, then rebuilds the widgets with
 * FillFields/FillSections, which end by calling UpdateButtons. The field-properties, values and
 * section windows work on their own copies; their results are read only after OK.
 */
#include "ui/dialogs/field_structure/field_structure_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/field_structure/choice.h"
#include "app/field_structure/field_properties.h"
#include "app/field_structure/list.h"
#include "app/field_structure/messages.h"
#include "app/front_end/message_box.h"
#include "app/session/messages.h"
#include "app/session/write_bracket.h"
#include "engine/base.h"
#include "engine/folder.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "ui/dialogs/field_structure/texts.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"

namespace corvane {

namespace {

// Stacks the buttons in a column with a stretch below them, so they stay packed at the top however
// tall the list grows.
QVBoxLayout* SideButtons(std::initializer_list<QPushButton*> buttons) {
  auto* side = new QVBoxLayout;
  for (QPushButton* button : buttons) side->addWidget(button);
  side->addStretch(1);
  return side;
}

// The database's own Guid maps to the base itself; any other id must name an existing folder item,
// otherwise the result is nullptr (an unknown id or a non-folder item).
TPwdFolder* FolderOf(TPwdBase& base, const TGuid& id) {
  if (id == base.Guid) return &base;
  TPwdItem* item = base.FindItem(id);
  return item && item->IsFolder() ? static_cast<TPwdFolder*>(item) : nullptr;
}

}  // namespace

// Returns false on four paths: the folder id no longer resolves, the structure chooser returns
// null, the dialog is cancelled, or the commit throws.
bool RunFieldStructureEditor(QWidget* parent, TPwdBase& base, const TGuid& folderId) {
  TPwdFolder* folder = FolderOf(base, folderId);
  if (!folder) {
    MsgBox(sfolderdeleted, kMbOk | kMbIconError);
    return false;
  }
  // The structure edited belongs to `edited`, which may be a different folder from `folder`; a
  // null result ends the command quietly.
  TPwdFolder* edited = ChooseStructureFolder(*folder);
  if (!edited) return false;
  // The commit looks the folder up again by this id after the modal loop, rather than reusing the
  // pointer.
  const TGuid editedId = edited->Guid;
  TFieldStructureDialog dialog(ReadFieldStructureEdit(*edited), DialogParent(parent));
  if (RunModal(dialog) != QDialog::Accepted) return false;
  try {
    // A TError from the commit or from Save lands in the catch below, where the bracket has
    // already been destroyed; the error is shown and the command reports false.
    TWriteBracket bracket(base);
    CommitFieldStructureEdit(base, editedId, dialog.Edit());
    bracket.Save(/*makeBackup=*/true);
  } catch (const TError& error) {
    ShowError(error);
    return false;
  }
  return true;
}

// edit_ is moved in before any page is built, because the fill calls below read from it. Both
// pages must exist before FillSections/FillFields, since UpdateButtons touches the buttons of
// both. Each list starts on its first row, or with no selection when it is empty.
TFieldStructureDialog::TFieldStructureDialog(TFieldStructureEdit edit, QWidget* parent)
    : QDialog(parent), edit_(std::move(edit)) {
  setWindowTitle(Text(sfields_caption));
  NameControl(*this, sfields_caption);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pages"));
  MakeFieldsPage();
  MakeSectionsPage();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(MakeOkCancelButtons(*this));
  FillSections(edit_.sections.empty() ? -1 : 0);
  FillFields(edit_.fields.empty() ? -1 : 0);
  // The size is in font units, about 80 average characters wide and 26 lines tall, so it scales
  // with the font.
  resize(fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 26);
  fields_->setFocus();
}

// The Add button opens the properties window in add mode. Edit, a double-click and Enter (through
// eventFilter) all edit the current row.
QWidget* TFieldStructureDialog::MakeFieldsPage() {
  QWidget* page = MakePage(*pages_, sfields_fields);
  fields_ = new QTreeWidget(page);
  NameControl(*fields_, sfields_fieldslist);
  fields_->setHeaderLabels({Text(sfields_fieldname_column), Text(sfields_type_column), Text(sfields_section_column)});
  fields_->setRootIsDecorated(false);
  // The name and type columns get 26 and 14 average characters; the section column takes what
  // remains.
  fields_->setColumnWidth(0, fontMetrics().averageCharWidth() * 26);
  fields_->setColumnWidth(1, fontMetrics().averageCharWidth() * 14);
  fields_->installEventFilter(this);
  addField_ = MakeButton(sfields_add, page);
  editField_ = MakeButton(sfields_edit, page);
  deleteField_ = MakeButton(sfields_delete, page);
  fieldUp_ = MakeButton(sfields_up, page);
  fieldDown_ = MakeButton(sfields_down, page);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(fields_, 1);
  layout->addLayout(SideButtons({addField_, editField_, deleteField_, fieldUp_, fieldDown_}));
  // The fill calls block this signal while they rebuild the list and call UpdateButtons themselves
  // afterwards.
  connect(fields_, &QTreeWidget::currentItemChanged, this, &TFieldStructureDialog::UpdateButtons);
  connect(fields_, &QTreeWidget::itemDoubleClicked, this, [this] { EditField(false); });
  connect(addField_, &QPushButton::clicked, this, [this] { EditField(true); });
  connect(editField_, &QPushButton::clicked, this, [this] { EditField(false); });
  connect(deleteField_, &QPushButton::clicked, this, &TFieldStructureDialog::DeleteField);
  connect(fieldUp_, &QPushButton::clicked, this, [this] { MoveField(true); });
  connect(fieldDown_, &QPushButton::clicked, this, [this] { MoveField(false); });
  return page;
}

// Mirrors the fields page for the plain list of section names, with the same five buttons and the
// same Enter handling.
QWidget* TFieldStructureDialog::MakeSectionsPage() {
  QWidget* page = MakePage(*pages_, sfields_sections);
  sections_ = new QListWidget(page);
  NameControl(*sections_, sfields_sectionslist);
  sections_->installEventFilter(this);
  addSection_ = MakeButton(sfields_add, page);
  editSection_ = MakeButton(sfields_edit, page);
  deleteSection_ = MakeButton(sfields_delete, page);
  sectionUp_ = MakeButton(sfields_up, page);
  sectionDown_ = MakeButton(sfields_down, page);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(sections_, 1);
  layout->addLayout(SideButtons({addSection_, editSection_, deleteSection_, sectionUp_, sectionDown_}));
  connect(sections_, &QListWidget::currentRowChanged, this, &TFieldStructureDialog::UpdateButtons);
  connect(sections_, &QListWidget::itemDoubleClicked, this, [this] { EditSection(false); });
  connect(addSection_, &QPushButton::clicked, this, [this] { EditSection(true); });
  connect(editSection_, &QPushButton::clicked, this, [this] { EditSection(false); });
  connect(deleteSection_, &QPushButton::clicked, this, &TFieldStructureDialog::DeleteSection);
  connect(sectionUp_, &QPushButton::clicked, this, [this] { MoveSection(true); });
  connect(sectionDown_, &QPushButton::clicked, this, [this] { MoveSection(false); });
  return page;
}

// Rebuilds every row from edit_.fields and selects row `selected`. Any value outside 0..count-1,
// such as -1, leaves no current item. The signal blocker keeps currentItemChanged from firing on
// the half-cleared tree.
void TFieldStructureDialog::FillFields(int selected) {
  const QSignalBlocker quiet(fields_);
  fields_->clear();
  for (const TPwdFieldRec& rec : edit_.fields) {
    // The section column is looked up by index. An index past the end shows blank: with sections
    // {"A","B"}, a record with section 2 gets an empty cell.
    const std::string section = rec.section < edit_.sections.size() ? edit_.sections[rec.section] : std::string();
    new QTreeWidgetItem(fields_, {Text(rec.name), Text(FieldTypeName(rec.fieldType)), Text(section)});
  }
  if (selected >= 0 && selected < fields_->topLevelItemCount()) fields_->setCurrentItem(fields_->topLevelItem(selected));
  UpdateButtons();
}

// setCurrentRow(-1) clears the selection, so passing -1 for an empty list is valid.
void TFieldStructureDialog::FillSections(int selected) {
  const QSignalBlocker quiet(sections_);
  sections_->clear();
  for (const std::string& name : edit_.sections) sections_->addItem(Text(name));
  sections_->setCurrentRow(selected);
  UpdateButtons();
}

// Example: with 3 fields and row 2 current, Up is enabled and Down is disabled (2 < 3-1 fails).
// The section Edit and Delete buttons only need some section to exist, even with no current row;
// the handlers return early when no row is current.
void TFieldStructureDialog::UpdateButtons() {
  const int row = fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1;
  const int count = static_cast<int>(edit_.fields.size());
  editField_->setEnabled(row >= 0);
  // The && short-circuits, so edit_.fields is indexed only when a row is current.
  deleteField_->setEnabled(row >= 0 && FieldDeletable(edit_.fields[static_cast<std::size_t>(row)]));
  fieldUp_->setEnabled(row > 0);
  fieldDown_->setEnabled(row >= 0 && row < count - 1);
  const int section = sections_->currentRow();
  const int sectionCount = static_cast<int>(edit_.sections.size());
  editSection_->setEnabled(sectionCount > 0);
  deleteSection_->setEnabled(sectionCount > 0);
  sectionUp_->setEnabled(section > 0);
  sectionDown_->setEnabled(section >= 0 && section < sectionCount - 1);
}

// When adding, the new record starts in the current field's section, so it lands next to the
// selected field. When editing, the window starts from a copy of the current record.
// ApplyFieldProperties returns the row to select afterwards.
void TFieldStructureDialog::EditField(bool add) {
  const int row = fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1;
  if (!add && row < 0) return;
  TPwdFieldRec start;
  if (!add) start = edit_.fields[static_cast<std::size_t>(row)];
  else if (row >= 0) start.section = edit_.fields[static_cast<std::size_t>(row)].section;
  TFieldPropertiesDialog dialog(start, edit_.sections, add, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  // nullopt tells ApplyFieldProperties to insert; a row index tells it to replace that row.
  const std::optional<std::size_t> at = add ? std::nullopt : std::optional<std::size_t>(row);
  FillFields(static_cast<int>(ApplyFieldProperties(edit_, dialog.Rec(), at)));
}

// Records that FieldDeletable rejects return without asking. The others are confirmed only when
// FieldDeleteAsks says so, with No as the default button. DeleteFieldRow returns the row to select
// next.
void TFieldStructureDialog::DeleteField() {
  const int row = fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1;
  if (row < 0) return;
  // This reference into edit_.fields is used only before DeleteFieldRow changes the vector.
  const TPwdFieldRec& rec = edit_.fields[static_cast<std::size_t>(row)];
  if (!FieldDeletable(rec)) return;
  if (FieldDeleteAsks(rec) &&
      MsgBox(FormatMessage(sfieldsdeletefield, rec.name), kMbYesNo | kMbIconQuestion | kMbDefButton2) != kIdYes)
    return;
  FillFields(static_cast<int>(DeleteFieldRow(edit_, static_cast<std::size_t>(row))));
}

// MoveFieldRow returns where the moved field now sits; selecting it lets repeated Up/Down presses
// keep moving the same field.
void TFieldStructureDialog::MoveField(bool up) {
  const int row = fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1;
  if (row < 0) return;
  FillFields(static_cast<int>(MoveFieldRow(edit_, static_cast<std::size_t>(row), up)));
}

// Renaming replaces the name in place. Adding appends the name and selects the new last row. The
// fields list is then refilled, because its Section column shows names by index.
void TFieldStructureDialog::EditSection(bool add) {
  const int index = sections_->currentRow();
  if (!add && index < 0) return;
  TSectionDialog dialog(add ? std::string() : edit_.sections[static_cast<std::size_t>(index)], add, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  if (add) {
    edit_.sections.push_back(dialog.Name());
    FillSections(static_cast<int>(edit_.sections.size()) - 1);
  } else {
    edit_.sections[static_cast<std::size_t>(index)] = dialog.Name();
    FillSections(index);
  }
  // The current field row is read as the argument, before FillFields clears the tree, so the
  // selection survives the refill.
  FillFields(fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1);
}

// Needs confirmation with No as the default. The corvane:: qualification is required because,
// inside this member, an unqualified DeleteSection would find the member itself. The fields are
// refilled because section indices, and so their names, may shift.
void TFieldStructureDialog::DeleteSection() {
  const int index = sections_->currentRow();
  if (index < 0) return;
  // The name is used only for the question, before the section is removed.
  const std::string& name = edit_.sections[static_cast<std::size_t>(index)];
  if (MsgBox(FormatMessage(sfieldsdeletesection, name), kMbYesNo | kMbIconQuestion | kMbDefButton2) != kIdYes) return;
  const std::size_t selected = corvane::DeleteSection(edit_, static_cast<std::size_t>(index));
  FillSections(edit_.sections.empty() ? -1 : static_cast<int>(selected));
  FillFields(fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1);
}

// Qualified for the same reason as in DeleteSection. Reordering changes which name each field's
// index shows, so the fields list is rebuilt while keeping its current row.
void TFieldStructureDialog::MoveSection(bool up) {
  const int index = sections_->currentRow();
  if (index < 0) return;
  FillSections(static_cast<int>(corvane::MoveSection(edit_, static_cast<std::size_t>(index), up)));
  FillFields(fields_->currentItem() ? fields_->indexOfTopLevelItem(fields_->currentItem()) : -1);
}

// Returning true consumes the key, so the Enter press goes no further than this handler.
bool TFieldStructureDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a list edits its selected entry.
  if ((watched == fields_ || watched == sections_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == fields_) EditField(false); else EditSection(false);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// rec_ is a working copy that accept() replaces only after its checks pass. Type items carry the
// type code as item data, and option items carry the kind code. A predefined kind locks type,
// option, description and default value, and its option box lists only that one kind.
TFieldPropertiesDialog::TFieldPropertiesDialog(const TPwdFieldRec& rec, const std::vector<std::string>& sections,
                                               bool adding, QWidget* parent)
    : QDialog(parent), rec_(rec), adding_(adding), shownType_(0) {
  const std::string_view caption = adding ? sfield_new : sfield_properties;
  setWindowTitle(Text(caption));
  NameControl(*this, caption);
  const bool predefined = IsPredefinedKind(rec.subtype);
  name_ = MakeLineEdit(sfield_name, this);
  type_ = new QComboBox(this);
  NameControl(*type_, sfield_type);
  for (const std::uint8_t type : kOfferedFieldTypes) type_->addItem(Text(FieldTypeName(type)), type);
  option_ = new QComboBox(this);
  NameControl(*option_, sfield_option);
  optionLabel_ = MakeLabel(sfield_option, *option_, this);
  values_ = MakeButton(sfield_values, this);
  values_->setObjectName(QStringLiteral("predefinedValues"));
  values_->setAccessibleName(Text(sfield_valuesname));
  // The values button is kept to about four times the width of the text "...".
  values_->setMaximumWidth(values_->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 4);
  section_ = new QComboBox(this);
  NameControl(*section_, sfield_section);
  for (const std::string& name : sections) section_->addItem(Text(name));
  description_ = MakeLineEdit(sfield_description, this);
  default_ = MakeLineEdit(sfield_default, this);

  auto* optionRow = new QHBoxLayout;
  optionRow->addWidget(option_, 1);
  optionRow->addWidget(values_);
  auto* form = new QFormLayout;
  form->addRow(MakeLabel(sfield_name, *name_, this), name_);
  form->addRow(MakeLabel(sfield_type, *type_, this), type_);
  form->addRow(optionLabel_, optionRow);
  form->addRow(MakeLabel(sfield_section, *section_, this), section_);
  form->addRow(MakeLabel(sfield_description, *description_, this), description_);
  form->addRow(MakeLabel(sfield_default, *default_, this), default_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeOkCancelButtons(*this));
  name_->setMinimumWidth(name_->fontMetrics().averageCharWidth() * 40);

  name_->setText(Text(rec.name));
  const int typeIndex = type_->findData(rec.fieldType);
  // A stored type that is not among the offered ones falls back to the first offered type.
  type_->setCurrentIndex(typeIndex >= 0 ? typeIndex : 0);
  shownType_ = type_->currentIndex();
  // An out-of-range section index leaves the box empty (-1); accept() then stores section 0.
  section_->setCurrentIndex(rec.section < sections.size() ? rec.section : -1);
  default_->setText(Text(rec.defaultValue));
  if (predefined) {
    option_->addItem(Text(FieldKindName(rec.subtype)), rec.subtype);
    // Falls back to the kind's name when the record has no description of its own.
    const std::string& about = rec.description.empty() ? std::string(FieldKindName(rec.subtype)) : rec.description;
    description_->setText(Text(FormatMessage(sfield_predefined, about)));
    type_->setEnabled(false);
    option_->setEnabled(false);
    description_->setReadOnly(true);
    default_->setReadOnly(true);
  } else {
    description_->setText(Text(rec.description));
  }
  // Runs once before the signals are connected, so filling the option box here does not call back
  // into this dialog.
  UpdateEnabled();
  // activated fires only on a user choice, so the setCurrentIndex in TypeChosen does not re-enter
  // it.
  connect(type_, &QComboBox::activated, this, &TFieldPropertiesDialog::TypeChosen);
  connect(option_, &QComboBox::currentIndexChanged, this, &TFieldPropertiesDialog::UpdateEnabled);
  connect(values_, &QPushButton::clicked, this, &TFieldPropertiesDialog::EditValues);
  name_->setFocus();
}

// Only an existing field is questioned: not while adding, and not for the new-field identifier. On
// No, the box returns to the record's stored type rather than the previous choice. Example: stored
// String, the user picks Number and agrees, then picks Date and answers No, and the box shows
// String.
void TFieldPropertiesDialog::TypeChosen(int index) {
  if (index == shownType_) return;
  const auto to = static_cast<std::uint8_t>(type_->itemData(index).toInt());
  // Only a field that holds values can lose them; No puts its type back.
  if (!adding_ && rec_.identifier != kNewFieldId && TypeChangeAsks(rec_.fieldType, to) &&
      MsgBox(sfieldschangetype, kMbYesNo | kMbIconWarning) != kIdYes) {
    const int had = type_->findData(rec_.fieldType);
    type_->setCurrentIndex(had >= 0 ? had : 0);
  }
  // shownType_ follows whatever the box now shows, whether the change was kept or undone.
  shownType_ = type_->currentIndex();
  UpdateEnabled();
}

// A predefined kind only needs its values button turned off, because the constructor already
// locked the other controls.
void TFieldPropertiesDialog::UpdateEnabled() {
  if (IsPredefinedKind(rec_.subtype)) {
    values_->setEnabled(false);
    return;
  }
  const bool isString = type_->currentData().toInt() == kFieldString;
  // Refilling only when the count differs keeps the user's option choice when this runs again from
  // currentIndexChanged. The blocker stops that signal during the refill.
  if (isString && option_->count() != kOfferedKindCount) {
    const QSignalBlocker quiet(option_);
    option_->clear();
    for (std::uint8_t kind = 0; kind < kOfferedKindCount; ++kind) option_->addItem(Text(FieldKindName(kind)), kind);
    // The record's subtype is preselected only if the record already was a string with an offered
    // kind; otherwise the first kind is used.
    option_->setCurrentIndex(rec_.fieldType == kFieldString && rec_.subtype < kOfferedKindCount ? rec_.subtype : 0);
  } else if (!isString && option_->count() > 0) {
    option_->clear();
  }
  option_->setEnabled(isString);
  optionLabel_->setEnabled(isString);
  // The values button works only for a string field whose option is the predefined kind.
  values_->setEnabled(isString && option_->currentData().toInt() == kKindPredefined);
}

// Writes straight into rec_. A later Cancel still discards it, because the caller reads Rec() only
// after OK. The caption uses the name as currently typed.
void TFieldPropertiesDialog::EditValues() {
  TFieldValuesDialog dialog(Utf8(name_->text()), rec_.values, this);
  if (RunModal(dialog) == QDialog::Accepted) rec_.values = dialog.Values();
}

// For predefined kinds only name and section are taken from the form. An empty option box, as with
// non-string types, gives kKindRegular. A failed CheckFieldProperties shows the error, focuses the
// default value and keeps the dialog open.
void TFieldPropertiesDialog::accept() {
  TPwdFieldRec rec = rec_;
  rec.name = Utf8(name_->text());
  rec.section = static_cast<std::uint8_t>(std::max(0, section_->currentIndex()));
  if (!IsPredefinedKind(rec.subtype)) {
    rec.fieldType = static_cast<std::uint8_t>(type_->currentData().toInt());
    rec.subtype = option_->currentIndex() >= 0 ? static_cast<std::uint8_t>(option_->currentData().toInt())
                                               : static_cast<std::uint8_t>(kKindRegular);
    rec.description = Utf8(description_->text());
    rec.defaultValue = Utf8(default_->text());
    try {
      CheckFieldProperties(rec);
    } catch (const TError& error) {
      ShowError(error);
      default_->setFocus();
      return;
    }
  }
  // Reached only after the check passes, so a rejected OK leaves rec_ untouched.
  rec_ = std::move(rec);
  QDialog::accept();
}

// The stored values go through ValueLines and back through JoinValueLines for display. Tab moves
// focus instead of inserting a tab character, so the keyboard can reach OK.
TFieldValuesDialog::TFieldValuesDialog(const std::string& fieldName, const std::string& values, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Text(FormatMessage(sfield_valuescaption, fieldName)));
  setObjectName(QStringLiteral("fieldValues"));
  values_ = new QPlainTextEdit(this);
  values_->setObjectName(QStringLiteral("values"));
  values_->setAccessibleName(Text(sfield_valuesname));
  values_->setTabChangesFocus(true);
  values_->setPlainText(Text(JoinValueLines(ValueLines(values))));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(values_);
  layout->addWidget(MakeOkCancelButtons(*this));
  resize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 16);
  values_->setFocus();
}

// Returns the text as typed, converted to UTF-8, without splitting it into lines.
std::string TFieldValuesDialog::Values() const { return Utf8(values_->toPlainText()); }

// name_ keeps the starting name until accept() succeeds.
TSectionDialog::TSectionDialog(const std::string& name, bool adding, QWidget* parent) : QDialog(parent), name_(name) {
  const std::string_view caption = adding ? ssection_new : ssection_properties;
  setWindowTitle(Text(caption));
  NameControl(*this, caption);
  box_ = MakeLineEdit(ssection_name, this);
  box_->setText(Text(name));
  box_->setMinimumWidth(box_->fontMetrics().averageCharWidth() * 36);
  auto* form = new QFormLayout;
  form->addRow(MakeLabel(ssection_name, *box_, this), box_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeOkCancelButtons(*this));
  box_->setFocus();
}

// CheckSectionName either returns the name to store or throws. On a throw the error is shown and
// the dialog stays open with the box focused.
void TSectionDialog::accept() {
  try {
    name_ = CheckSectionName(Utf8(box_->text()));
  } catch (const TError& error) {
    ShowError(error);
    box_->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace corvane
