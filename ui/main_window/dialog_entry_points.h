#pragma once
// The dialogs the main window's commands open, one entry point each. The
// window calls only these; each returns true when the person confirmed the
// dialog (and its change was kept), false when cancelled or not shown.

class QWidget;

namespace corvane {

class TPwdBase;
class TPwdFolder;
class TPwdPassword;

enum class TRecordEditMode { New, Clone, Edit };

// The record editor: a new record in `folder` (`record` nullptr), a copy of
// `record` in `folder`, or `record` itself.
bool EditRecordDialog(QWidget* parent, TPwdBase& base, TPwdFolder& folder, TPwdPassword* record,
                      TRecordEditMode mode);

// The database properties (also for a new database without a file, and from
// the action-logging message when `fromLogging`). Installed as the session's
// properties editor, so EditDatabaseProperties reaches it.
bool EditDatabasePropertiesDialog(QWidget* parent, TPwdBase& base, bool fromLogging);

// The folder properties of a folder other than the root.
bool FolderPropertiesDialog(QWidget* parent, TPwdBase& base, TPwdFolder& folder);

// The options of the program.
bool OptionsDialog(QWidget* parent);

// The field-structure editor for `folder`: asks first, when the folder
// inherits its structure, whose structure is edited.
bool FieldStructureDialog(QWidget* parent, TPwdBase& base, TPwdFolder& folder);

// Synchronising `base` with another copy.
bool SynchronizeDialog(QWidget* parent, TPwdBase& base);

}  // namespace corvane
