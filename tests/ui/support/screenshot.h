#pragma once
// Screenshots of the window's tests, for a person to look at: written as
// PNG files named by what they show into the folder CORVANE_SCREENSHOTS names
// (build/screenshots/ under CTest). Nothing is written when it is unset.

#include <QString>

class QWidget;

namespace corvane::test {

// Renders `widget` (shown and laid out first) into "<name>.png". Returns the
// file's path, or an empty string when no folder is set or the write failed.
QString SaveScreenshot(QWidget& widget, const QString& name);

}  // namespace corvane::test
