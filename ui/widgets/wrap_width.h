#pragma once
// How wide a label of wrapped text should be: its widest line, at least
// `minimum` pixels and at most two thirds of the screen, so that short texts
// stay on their lines and only long ones wrap.

#include <QString>

class QWidget;

namespace corvane {

int WrapWidth(const QWidget& label, const QString& text, int minimum);

}  // namespace corvane
