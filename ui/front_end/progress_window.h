#pragma once
// The progress window of a long operation: a caption, a label with the
// current item (elided in the middle, as a path), a bar and "Cancel".

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvane {

class TProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TProgressWindow(QWidget* parent);
};

}  // namespace corvane
