#pragma once
// A one-line label that shortens its text in the middle with an ellipsis to
// fit its width, as a long path is shortened: the start and the file name at
// the end stay readable. The whole text is its tool tip.

#include <QLabel>

namespace corvane {

class TElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TElidedLabel(QWidget* parent);

  void SetFullText(const QString& text);
  const QString& FullText() const { return fullText_; }

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString fullText_;
};

}  // namespace corvane
