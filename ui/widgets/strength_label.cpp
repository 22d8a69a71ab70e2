/*
 * Turns a password into an estimate with EstimateStrength and shows it as a short bar with a
 * rating text.
 */
#include "ui/widgets/strength_label.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "app/generator/strength.h"
#include "ui/widgets/control_names.h"

namespace corvane {

TStrengthLabel::TStrengthLabel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  bar_ = new QProgressBar(this);
  // A full bar means 128 bits or more.
  bar_->setRange(0, 128);
  bar_->setTextVisible(false);
  bar_->setMaximumHeight(8);
  bar_->setMaximumWidth(120);
  text_ = new QLabel(this);
  layout->addWidget(bar_);
  layout->addWidget(text_, 1);
  setObjectName("strength");
  setAccessibleName("Strength");
}

void TStrengthLabel::SetPassword(const QString& password) {
  const QByteArray utf8 = password.toUtf8();
  const TPasswordStrength strength = EstimateStrength(std::string_view(utf8.constData(), utf8.size()));
  // 150.4 bits rounds to 150 and fills the bar at 128, while the text still says 150.
  bar_->setValue(std::min(128, static_cast<int>(std::lround(strength.bits))));
  text_->setText(password.isEmpty() ? QString()
                                    : QString("%1, %2 bits").arg(corvane::Text(RatingText(strength.rating))).arg(std::lround(strength.bits)));
  // Mirrors the text, so screen readers announce the rating.
  setAccessibleDescription(text_->text());
}

QString TStrengthLabel::Text() const { return text_->text(); }

}  // namespace corvane
