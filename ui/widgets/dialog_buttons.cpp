/*
 * Creates the OK and Cancel box as a child of the dialog, with captions and names taken from the
 * message texts.
 */
#include "ui/widgets/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/messages.h"
#include "ui/widgets/control_names.h"

namespace corvane {

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(Text(smsgboxok));
  NameControl(*ok, smsgboxok);
  // As the default button, OK receives Enter anywhere in the dialog.
  ok->setDefault(true);
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText(Text(smsgboxcancel));
  NameControl(*cancel, smsgboxcancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  // QDialog turns Escape into reject, so Escape goes the same way as Cancel.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace corvane
