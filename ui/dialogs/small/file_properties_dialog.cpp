/*
 * Shows a form about an attachment draft: its icon and name, its size and stored size, its file
 * times and its description. Only the description can be edited. On OK it is returned with CRLF
 * line ends. In read-only mode OK is disabled and the result is always nullopt.
 */
#include "ui/dialogs/small/file_properties_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/record_editor/attachment_draft.h"
#include "app/system/file_size.h"
#include "platform/file_time.h"
#include "platform/locale.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/file_type_icon.h"

namespace corvane {

namespace {

constexpr std::string_view sfileprops_caption = "File properties";
constexpr std::string_view sfileprops_size = "Size:";
constexpr std::string_view sfileprops_stored = "Size in database:";
constexpr std::string_view sfileprops_created = "Created:";
constexpr std::string_view sfileprops_modified = "Modified:";
constexpr std::string_view sfileprops_description = "Description:";

// A zero time gives empty text, and so does any exception from converting or formatting it, so a
// bad time never stops the dialog.
QString TimeText(std::uint64_t fileTime) {
  if (fileTime == 0) return {};
  try {
    return Text(FormatDateTime(DateFromFileTime(fileTime)));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::optional<std::string> ShowFileProperties(QWidget* parent, const TDraftFile& file, bool readOnly) {
  QDialog dialog(DialogParent(parent));
  dialog.setObjectName("fileProperties");
  dialog.setWindowTitle(Text(sfileprops_caption));
  auto* form = new QFormLayout;
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(FileTypeIcon(Text(file.name)).pixmap(32, 32));
  auto* name = new QLabel(Text(file.name), &dialog);
  name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  name->setObjectName("fileName");
  form->addRow(icon, name);
  // Rows appear in this order; a stored size of zero or less shows as an empty value.
  const std::pair<std::string_view, QString> facts[] = {
      {sfileprops_size, Text(FormatSize(file.size))},
      {sfileprops_stored, file.storedSize > 0 ? Text(FormatSize(file.storedSize)) : QString()},
      {sfileprops_created, TimeText(file.creationTime)},
      {sfileprops_modified, TimeText(file.lastWriteTime)}};
  for (const auto& [caption, value] : facts) {
    auto* label = new QLabel(value, &dialog);
    // The value label gets the control name made from the caption; the row's caption label is
    // plain text.
    NameControl(*label, caption);
    form->addRow(Text(caption), label);
  }
  auto* description = new QPlainTextEdit(Text(file.description), &dialog);
  NameControl(*description, sfileprops_description);
  description->setReadOnly(readOnly);
  // Tab moves focus out of the description instead of inserting a tab character.
  description->setTabChangesFocus(true);
  form->addRow(Text(sfileprops_description), description);
  QDialogButtonBox* buttons = MakeOkCancelButtons(dialog);
  // With OK disabled only Cancel or Escape can close the dialog; the readOnly test below also
  // returns nullopt for that case.
  if (readOnly) buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (RunModal(dialog) != QDialog::Accepted || readOnly) return std::nullopt;
  // QPlainTextEdit separates lines with "\n", and each is widened to "\r\n", so "a\nb" comes back
  // as "a\r\nb" in UTF-8.
  return description->toPlainText().replace("\n", "\r\n").toStdString();
}

}  // namespace corvane
