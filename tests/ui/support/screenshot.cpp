/*
 * Grabs a widget into "<name>.png" in the folder CORVANE_SCREENSHOTS names, making that folder; an
 * empty path means nothing was saved.
 */
#include "tests/ui/support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace corvane::test {

QString SaveScreenshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
  if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
  if (!widget.isVisible()) widget.show();
  // Processing events lets a widget that was just shown lay itself out and paint before the grab.
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(name + ".png");
  return widget.grab().save(path, "PNG") ? path : QString();
}

}  // namespace corvane::test
