#pragma once
// Running the program's dialogs: each runs inside a modal phase (so the
// timer's work waits), with the arrow cursor, and is known while it is open,
// so that the synchronisation hand-off can close every open dialog at once.
// Use from the thread of the user interface only.

#include <functional>

class QDialog;
class QWidget;

namespace corvane {

// How a dialog is closed when every dialog must close. Empty: as if the
// person cancelled it (QDialog::reject). The record editor passes its own
// confirmation instead.
using TForcedClose = std::function<void()>;

// Shows `dialog` modally and returns its exec() result.
int RunModal(QDialog& dialog, TForcedClose forcedClose = {});

// Closes every dialog RunModal shows now, the innermost first.
void CloseModalDialogs();

// How many dialogs RunModal shows now.
int OpenModalDialogCount();

// Where a new dialog belongs: the innermost modal window, else `mainWindow`.
QWidget* DialogParent(QWidget* mainWindow);

}  // namespace corvane
