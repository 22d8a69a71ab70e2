#include "ui/main_window/dialog_entry_points.h"

// Each dialog joins here when it is built; until then its command does
// nothing visible.

namespace corvane {

bool EditRecordDialog(QWidget*, TPwdBase&, TPwdFolder&, TPwdPassword*, TRecordEditMode) { return false; }

bool EditDatabasePropertiesDialog(QWidget*, TPwdBase&, bool) { return false; }

bool FolderPropertiesDialog(QWidget*, TPwdBase&, TPwdFolder&) { return false; }

bool OptionsDialog(QWidget*) { return false; }

bool FieldStructureDialog(QWidget*, TPwdBase&, TPwdFolder&) { return false; }

bool SynchronizeDialog(QWidget*, TPwdBase&) { return false; }

}  // namespace corvane
