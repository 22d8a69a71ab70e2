/*
 * Keeps the whole text apart from the shown one and elides it again on every change of text or
 * width.
 */
#include "ui/widgets/elided_label.h"

#include <QFontMetrics>

namespace corvane {

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
  // Plain text, so the label shows markup in a path literally.
  setTextFormat(Qt::PlainText);
  // An ignored horizontal policy lets layouts shrink the label below its text's width, so eliding
  // can happen.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TElidedLabel::SetFullText(const QString& text) {
  fullText_ = text;
  setToolTip(text);
  Elide();
}

QSize TElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

// Measures inside the margins, the room the text really has.
void TElidedLabel::Elide() { setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, contentsRect().width())); }

}  // namespace corvane
