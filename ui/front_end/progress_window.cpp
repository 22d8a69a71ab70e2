#include "ui/front_end/progress_window.h"

namespace corvane {

TProgressWindow::TProgressWindow(QWidget* parent) : QDialog(parent) {}

}  // namespace corvane
