/*
 * Builds a message box from a TMessageRequest: an icon, wrapped selectable text, an optional check
 * box, a row of buttons and an optional hidden details panel. Every button goes through Press,
 * which records its result and accepts. Answer then reports that result together with the check
 * box state. Escape and CloseAsCancelled use escapeResult_, which is the Cancel button's result
 * or, in a one-button box, that button's result.
 */
#include "ui/front_end/message_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "ui/front_end/texts.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/wrap_width.h"

namespace corvane {

namespace {

constexpr int kIconSize = 32;
constexpr int kMinTextWidth = 240;

// Gives a null icon for None, and the constructor then adds no icon label.
QIcon IconFor(TMsgIcon icon, const QStyle& style) {
  switch (icon) {
    case TMsgIcon::Error:
      return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case TMsgIcon::Question:
      return style.standardIcon(QStyle::SP_MessageBoxQuestion);
    case TMsgIcon::Warning:
      return style.standardIcon(QStyle::SP_MessageBoxWarning);
    case TMsgIcon::Information:
      return style.standardIcon(QStyle::SP_MessageBoxInformation);
    case TMsgIcon::None:
      break;
  }
  return {};
}

}  // namespace

// The result starts as the default button's, and defaultResult_ keeps it for CloseAsCancelled;
// at() rejects a defaultButton outside the button list.
TMessageDialog::TMessageDialog(const TMessageRequest& request, QWidget* parent)
    : QDialog(parent),
      result_(request.buttons.at(request.defaultButton).result),
      defaultResult_(result_) {
  setWindowTitle(Text(request.title));
  setObjectName(QStringLiteral("messageBox"));
  setAccessibleName(Text(request.title));

  auto* body = new QHBoxLayout;
  body->setSpacing(12);
  const QIcon icon = IconFor(request.icon, *style());
  if (!icon.isNull()) {
    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("icon"));
    iconLabel->setPixmap(icon.pixmap(kIconSize, kIconSize));
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(iconLabel, 0, Qt::AlignTop);
  }
  const QString text = Text(request.text);
  auto* textLabel = new QLabel(text, this);
  // Plain text, so text that looks like markup is shown as it is.
  textLabel->setTextFormat(Qt::PlainText);
  textLabel->setWordWrap(true);
  textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  textLabel->setObjectName(QStringLiteral("text"));
  textLabel->setAccessibleName(ControlCaption(smessagetext));
  textLabel->setAccessibleDescription(text);
  // The label's minimum width comes from WrapWidth, given the text and kMinTextWidth.
  textLabel->setMinimumWidth(WrapWidth(*textLabel, text, kMinTextWidth));
  body->addWidget(textLabel, 1);

  auto* layout = new QVBoxLayout(this);
  // The window follows its layout's size hint, so showing or hiding the details grows or shrinks
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(body);

  if (!request.checkBoxCaption.empty()) {
    checkBox_ = new QCheckBox(Text(request.checkBoxCaption), this);
    NameControl(*checkBox_, request.checkBoxCaption);
    layout->addWidget(checkBox_);
  }

  auto* buttons = new QHBoxLayout;
  // The first pass puts Help buttons at the left, before the stretch; the second pass puts all the
  // others to the right of it.
  for (const TMsgButton& button : request.buttons) {
    if (button.result == kIdHelp) {
      auto* push = new QPushButton(Text(button.caption), this);
      NameControl(*push, button.caption);
      connect(push, &QPushButton::clicked, this, [this, result = button.result] { Press(result); });
      buttons->addWidget(push);
    }
  }
  if (!request.details.empty()) {
    detailsButton_ = new QPushButton(Text(smsgboxdetails), this);
    NameControl(*detailsButton_, smsgboxdetails);
    // Not auto-default, so Enter never toggles the details.
    detailsButton_->setAutoDefault(false);
    connect(detailsButton_, &QPushButton::clicked, this, &TMessageDialog::ToggleDetails);
    buttons->addWidget(detailsButton_);
  }
  buttons->addStretch(1);
  QPushButton* defaultButton = nullptr;
  for (std::size_t i = 0; i < request.buttons.size(); ++i) {
    const TMsgButton& button = request.buttons[i];
    // Tested before Help is skipped. With several Cancel buttons, the last one wins.
    if (button.result == kIdCancel) escapeResult_ = button.result;
    if (button.result == kIdHelp) continue;
    auto* push = new QPushButton(Text(button.caption), this);
    NameControl(*push, button.caption);
    connect(push, &QPushButton::clicked, this, [this, result = button.result] { Press(result); });
    buttons->addWidget(push);
    // Help buttons are skipped above, so a Help button named as default never becomes the default
    // push button.
    if (i == request.defaultButton) defaultButton = push;
  }
  // In a box with one button, such as OK alone, Escape gives that button's result.
  if (!escapeResult_ && request.buttons.size() == 1) escapeResult_ = request.buttons.front().result;
  layout->addLayout(buttons);

  if (!request.details.empty()) {
    details_ = new QPlainTextEdit(Text(request.details), this);
    details_->setReadOnly(true);
    details_->setObjectName(QStringLiteral("detailsText"));
    details_->setAccessibleName(ControlCaption(smessagedetails));
    // At least eight text lines tall once shown.
    details_->setMinimumHeight(details_->fontMetrics().lineSpacing() * 8);
    details_->hide();
    layout->addWidget(details_);
  }

  if (defaultButton) {
    defaultButton->setDefault(true);
    defaultButton->setFocus();
  }
}

TMessageAnswer TMessageDialog::Answer() const { return {result_, checkBox_ && checkBox_->isChecked()}; }

void TMessageDialog::Press(int result) {
  result_ = result;
  accept();
}

// Without an escape result, Escape leaves the dialog open, as in a Yes/No box without Cancel.
void TMessageDialog::reject() {
  if (escapeResult_) Press(*escapeResult_);
}

// Falls back to the default button's result, so this always closes the dialog.
void TMessageDialog::CloseAsCancelled() { Press(escapeResult_.value_or(defaultResult_)); }

// The panel's visibility before the toggle decides the new state; the button's caption and
// accessible name switch between smsgboxdetails and sdetailshide to match.
void TMessageDialog::ToggleDetails() {
  const bool show = details_->isHidden();
  details_->setVisible(show);
  const std::string_view caption = show ? sdetailshide : smsgboxdetails;
  detailsButton_->setText(Text(caption));
  detailsButton_->setAccessibleName(ControlCaption(caption));
}

}  // namespace corvane
