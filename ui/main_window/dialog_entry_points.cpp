/*
 * Turns each dialog entry point the main window uses into a call of that dialog's own runner.
 * Folders and records are passed on by their Guid rather than as objects. The record editor's mode
 * picks one of three runners.
 */
#include "ui/main_window/dialog_entry_points.h"

#include "engine/folder.h"
#include "engine/password.h"
#include "ui/dialogs/database_properties/database_properties_dialog.h"
#include "ui/dialogs/field_structure/field_structure_dialog.h"
#include "ui/dialogs/options/options_dialog.h"
#include "ui/dialogs/record_editor/edit_record.h"
#include "ui/dialogs/small/folder_properties_dialog.h"
#include "ui/dialogs/synchronize/synchronize_window.h"

namespace corvane {

bool EditRecordDialog(QWidget* parent, TPwdBase& base, TPwdFolder& folder, TPwdPassword* record,
                      TRecordEditMode mode) {
  // New and Clone count as confirmed when their runner returns a value, Edit when its runner
  // returns true. Clone and Edit without a record are not shown and return false.
  switch (mode) {
    case TRecordEditMode::New: return NewRecord(parent, base, folder.Guid).has_value();
    case TRecordEditMode::Clone: return record != nullptr && CloneRecord(parent, base, record->Guid).has_value();
    case TRecordEditMode::Edit: return record != nullptr && EditRecord(parent, base, record->Guid);
  }
  return false;
}

bool EditDatabasePropertiesDialog(QWidget* parent, TPwdBase& base, bool fromLogging) {
  return RunDatabasePropertiesDialog(base, fromLogging, parent);
}

bool FolderPropertiesDialog(QWidget* parent, TPwdBase& base, TPwdFolder& folder) {
  return EditFolderProperties(parent, base, folder.Guid);
}

bool OptionsDialog(QWidget* parent) { return RunOptionsDialog(parent); }

bool FieldStructureDialog(QWidget* parent, TPwdBase& base, TPwdFolder& folder) {
  return RunFieldStructureEditor(parent, base, folder.Guid);
}

bool SynchronizeDialog(QWidget* parent, TPwdBase& base) { return RunSynchronizeDialog(parent, base); }

}  // namespace corvane
