/*
 * Builds the progress window once and reuses it for each operation. Start resets the caption,
 * label, range and cancel mark. Step updates the label and bar, and shows the window on the first
 * step. Cancel, run by the button and by reject, only sets canceled_ and disables the button; the
 * window stays open and the caller polls Canceled().
 */
#include "ui/front_end/progress_window.h"

#include <algorithm>
#include <limits>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/front_end/texts.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/elided_label.h"

namespace corvane {

namespace {

constexpr int kWidth = 380;

// QProgressBar counts in int.
int BarValue(std::uint32_t value) {
  // Positions above INT_MAX are capped rather than wrapping to a negative value: 3000000000
  // becomes 2147483647.
  return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

TProgressWindow::TProgressWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("progressWindow"));
  setWindowModality(Qt::ApplicationModal);
  setMinimumWidth(kWidth);
  item_ = new TElidedLabel(this);
  NameControl(*item_, sprogresscurrentitem);
  bar_ = new QProgressBar(this);
  NameControl(*bar_, sprogressbar);
  bar_->setTextVisible(false);
  cancel_ = new QPushButton(Text(sprogresscancel), this);
  NameControl(*cancel_, sprogresscancel);
  connect(cancel_, &QPushButton::clicked, this, &TProgressWindow::Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(item_);
  layout->addWidget(bar_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
}

void TProgressWindow::Start(const QString& caption, std::uint32_t maximum) {
  setWindowTitle(caption);
  setAccessibleName(caption);
  item_->SetFullText({});
  bar_->setRange(0, BarValue(maximum));
  bar_->setValue(0);
  canceled_ = false;
  cancel_->setEnabled(true);
}

void TProgressWindow::Step(const QString& text, std::uint32_t position) {
  item_->SetFullText(text);
  // Clamping keeps a position past the maximum, or past a capped maximum, inside the bar's range.
  bar_->setValue(std::clamp(BarValue(position), bar_->minimum(), bar_->maximum()));
  if (!isVisible()) show();
}

void TProgressWindow::reject() { Cancel(); }

void TProgressWindow::Cancel() {
  canceled_ = true;
  cancel_->setEnabled(false);
}

}  // namespace corvane
