#pragma once
// The information panel that takes the record list's place while no open
// database is selected: a title and clickable links (app/main_window/information_panel.h
// decides which).

#include <QWidget>

#include "app/main_window/information_panel.h"

class QLabel;
class QVBoxLayout;

namespace corvane {

class TInformationPanelWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TInformationPanelWidget(QWidget* parent = nullptr);

  // Shows `panel`: its title and one link per entry, in order.
  void Show(const TInformationPanel& panel);

 signals:
  void linkActivated(corvane::TInfoLink link);

 private:
  QLabel* title_;
  QVBoxLayout* links_;
};

}  // namespace corvane
