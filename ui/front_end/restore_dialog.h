#pragma once
// The restore question ("Database restore"): how a backup is restored when a
// database of the same name exists, over it (selected at first) or as a new
// database.

#include <QDialog>

#include "app/front_end/front_end.h"

class QRadioButton;

namespace corvane {

class TRestoreDialog : public QDialog {
  Q_OBJECT
 public:
  TRestoreDialog(const TRestoreQuestion& question, QWidget* parent);
  // The choice of the radio buttons (never Cancel).
  TRestoreChoice Choice() const;

 private:
  QRadioButton* overExisting_;
  QRadioButton* asNew_;
};

}  // namespace corvane
