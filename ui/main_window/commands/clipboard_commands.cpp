// Copying a field of the focused record to the system clipboard: the "Copy
// to clipboard" menu, Ctrl+B (user name) and Ctrl+U (password).

#include <QMenu>
#include <QStackedWidget>
#include <QTreeView>

#include "app/main_window/field_copy.h"
#include "engine/password.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/system_clipboard.h"

namespace corvane {

// Runs each time the "Copy to clipboard" menu is about to open. The menu is emptied first and
// refilled from the focused record only while the record list is shown, so with the information
// panel or no record it stays empty. Each item is enabled by CopyFieldEnabled for its field's
// password flag, and its handler keeps the field number by value, so it still holds once the loop
// has moved on.
void TMainWindow::RebuildCopyMenu() {
  copyMenu_->clear();
  UpdateActions();
  const TPwdPassword* record = right_->currentWidget() == list_ ? CurrentRecord() : nullptr;
  if (!record) return;
  const TEnabledActions enabled = EnabledActions(ActionStateFor(Selection()));
  for (const TClipboardField& field : ClipboardFields(*record)) {
    QAction* item = copyMenu_->addAction(QString::fromStdString(field.caption));
    item->setObjectName(QStringLiteral("copyField%1Action").arg(field.number));
    item->setEnabled(enabled.CopyFieldEnabled(field.password));
    const std::int32_t number = field.number;
    connect(item, &QAction::triggered, this, [this, number] { CopyField(number); });
  }
}

void TMainWindow::CopyField(std::int32_t fieldNumber) {
  TPwdPassword* record = CurrentRecord();
  if (!record) return;
  const TEnabledActions enabled = EnabledActions(ActionStateFor(Selection()));
  // Drop runs before the new values are worked out, so when CopyFieldValues returns nothing the
  // earlier value is gone and nothing new is copied.
  RunCommand([&] {
    // Only the items the person may use offer a second value.
    std::vector<TClipboardField> fields;
    for (const TClipboardField& field : ClipboardFields(*record))
      if (enabled.CopyFieldEnabled(field.password)) fields.push_back(field);
    clipboard_->Drop();
    if (std::optional<TCopiedValues> values = CopyFieldValues(*record, fieldNumber, fields))
      clipboard_->Copy(values->first, values->second);
  });
}

// Finds the number of the record's user-name or password field among its clipboard fields and
// copies it through CopyField; a record without such a field leaves the clipboard untouched.
void TMainWindow::CopyUserNameOrPassword(bool password) {
  const TPwdPassword* record = CurrentRecord();
  if (!record) return;
  const std::vector<TClipboardField> fields = ClipboardFields(*record);
  if (const std::optional<std::int32_t> number = password ? PasswordField(fields) : UserNameField(fields))
    CopyField(*number);
}

}  // namespace corvane
