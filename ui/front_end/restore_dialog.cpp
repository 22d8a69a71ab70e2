/*
 * Builds the restore question as a fixed-size dialog: the services' message, the question, a form
 * with the backup's and the existing database's modified dates, two radio buttons, and OK and
 * Cancel. Choice reads only the radio buttons. Cancel is decided by the caller from the result of
 * exec().
 */
#include "ui/front_end/restore_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/messages.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/wrap_width.h"

namespace corvane {

namespace {

QLabel* PlainLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Text(text), parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QRadioButton* Option(std::string_view caption, QWidget* parent) {
  auto* option = new QRadioButton(Text(caption), parent);
  NameControl(*option, caption);
  return option;
}

}  // namespace

TRestoreDialog::TRestoreDialog(const TRestoreQuestion& question, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(srestore_caption));
  NameControl(*this, srestore_caption);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  QLabel* message = PlainLabel(question.message, this);
  message->setWordWrap(true);
  message->setObjectName(QStringLiteral("message"));
  message->setMinimumWidth(WrapWidth(*message, message->text(), 0));
  layout->addWidget(message);
  layout->addWidget(PlainLabel(std::string(srestore_question), this));
  auto* dates = new QFormLayout;
  // Each row pairs a caption with a pointer to one of the question's date strings, so the same
  // loop builds both rows. The caption also gives the value label its name.
  for (const auto& [caption, date] : {std::pair{srestore_backupmodified, &question.backupModified},
                                      std::pair{srestore_existingmodified, &question.existingModified}}) {
    QLabel* value = PlainLabel(*date, this);
    NameControl(*value, caption);
    dates->addRow(Text(caption), value);
  }
  layout->addLayout(dates);
  overExisting_ = Option(srestore_overexisting, this);
  asNew_ = Option(srestore_asnew, this);
  // "Over existing" starts checked. The two buttons share a parent, so Qt's auto-exclusive radio
  // buttons keep only one of them checked.
  overExisting_->setChecked(true);
  layout->addWidget(overExisting_);
  layout->addWidget(asNew_);
  layout->addWidget(MakeOkCancelButtons(*this));
}

TRestoreChoice TRestoreDialog::Choice() const {
  // Anything other than "As new" being checked counts as "Over existing".
  return asNew_->isChecked() ? TRestoreChoice::AsNew : TRestoreChoice::OverExisting;
}

}  // namespace corvane
