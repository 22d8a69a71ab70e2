#pragma once
// The OK and Cancel buttons of a dialog: OK answers Enter (it is the
// default button) and accepts, Cancel and Escape reject. Both are named from
// their captions ("ok", "cancel").

class QDialog;
class QDialogButtonBox;

namespace corvane {

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);

}  // namespace corvane
