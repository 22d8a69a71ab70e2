#include "ui/widgets/wrap_width.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace corvane {

int WrapWidth(const QWidget& label, const QString& text, int minimum) {
  const QFontMetrics metrics(label.font());
  int widest = 0;
  // Measures each line on its own, so the widest line sets the width.
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  const QScreen* screen = label.screen() ? label.screen() : QGuiApplication::primaryScreen();
  // With no screen at all, 800 pixels is the upper bound.
  const int limit = screen ? screen->availableGeometry().width() * 2 / 3 : 800;
  // One spare pixel keeps the widest line from wrapping. The max keeps the clamp valid: a minimum
  // of 900 with a limit of 800 gives 900.
  return std::clamp(widest + 1, minimum, std::max(minimum, limit));
}

}  // namespace corvane
