/*
 * Builds a warning sign beside a password box and keeps it in step with Caps Lock. The state comes
 * from the reader, which is CapsLockState() unless one is given. The timer calls Update while the
 * indicator is shown, and the event filter asks the reader again on each key press in the box.
 * When the reader has no answer, the typed letter and Shift decide instead. Show is the one place
 * that sets both on_ and the sign's visibility.
 */
#include "ui/widgets/caps_lock_indicator.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

#include "app/system/caps_lock.h"
#include "ui/front_end/texts.h"
#include "ui/widgets/control_names.h"

namespace corvane {

namespace {

// Polling also catches a Caps Lock toggle made while the focus is outside the password box.
constexpr int kPollMs = 300;
constexpr int kSignSize = 16;

QIcon SignIcon(const QStyle& style) {
  return QIcon::fromTheme(QStringLiteral("dialog-warning"), style.standardIcon(QStyle::SP_MessageBoxWarning));
}

}  // namespace

TCapsLockIndicator::TCapsLockIndicator(QWidget& passwordBox, QWidget* parent, TStateReader reader)
    : QWidget(parent), reader_(reader ? std::move(reader) : TStateReader([] { return CapsLockState(); })) {
  NameControl(*this, scapslockon);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  sign_ = new QWidget(this);
  auto* signLayout = new QHBoxLayout(sign_);
  signLayout->setContentsMargins(0, 0, 0, 0);
  auto* image = new QLabel(sign_);
  image->setPixmap(SignIcon(*style()).pixmap(kSignSize, kSignSize));
  auto* caption = new QLabel(Text(scapslockon), sign_);
  signLayout->addWidget(image);
  signLayout->addWidget(caption);
  signLayout->addStretch(1);
  sign_->setToolTip(Text(scapslockon));
  layout->addWidget(sign_);
  // The sign keeps its room while hidden, so the dialog does not jump.
  QSizePolicy keep = sign_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  sign_->setSizePolicy(keep);
  sign_->hide();
  // The indicator sees the box's key presses before the box does.
  passwordBox.installEventFilter(this);
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &TCapsLockIndicator::Update);
}

void TCapsLockIndicator::Update() {
  // A reader with no answer leaves the sign as it was.
  if (const std::optional<bool> state = reader_()) Show(*state);
}

void TCapsLockIndicator::Show(bool on) {
  on_ = on;
  sign_->setVisible(on);
}

bool TCapsLockIndicator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (const std::optional<bool> state = reader_()) {
      Show(*state);
    } else if (key->text().size() == 1 && key->text().front().isLetter()) {
      const QChar letter = key->text().front();
      // Skips letters that have no case, for which isUpper and isLower are both false.
      if (letter.isUpper() != letter.isLower()) {
        const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
        // 'A' without Shift gives true != false, so on; 'a' with Shift gives false != true, so on;
        // 'A' with Shift gives off.
        Show(letter.isUpper() != shift);
      }
    }
  }
  // Returns the base answer, so the key still reaches the password box.
  return QWidget::eventFilter(watched, event);
}

void TCapsLockIndicator::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Reads once before polling starts, so the sign is right at once rather than after the first
  // interval.
  Update();
  poll_.start();
}

void TCapsLockIndicator::hideEvent(QHideEvent* event) {
  poll_.stop();
  QWidget::hideEvent(event);
}

}  // namespace corvane
