#pragma once
// The progress window of a long operation: a caption, a label with the
// current item (shortened in the middle, as a path), a bar and "Cancel".
// While it is shown every other window of the program is closed to input.
// "Cancel" (or Escape, or closing the window) only marks the operation for
// cancelling; the operation sees it at its next step.

#include <cstdint>

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace corvane {

class TElidedLabel;

class TProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TProgressWindow(QWidget* parent);

  // A new operation: caption, an empty label, the range 0 to `maximum`.
  void Start(const QString& caption, std::uint32_t maximum);
  // The current item and the bar's position; shows the window.
  void Step(const QString& text, std::uint32_t position);
  bool Canceled() const { return canceled_; }

  void reject() override;

 private:
  void Cancel();

  TElidedLabel* item_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool canceled_ = false;
};

}  // namespace corvane
