#pragma once
// "Folder properties": the folder's name with its icon picker at its left.
// OK refuses an empty name and keeps the dialog; the change is kept through
// the write bracket afterwards. Errors are shown in a message box.

#include "platform/guid.h"

class QWidget;

namespace corvane {

class TPwdBase;

// True when the folder's new name and icon were saved.
bool EditFolderProperties(QWidget* parent, TPwdBase& base, const TGuid& folderId);

}  // namespace corvane
