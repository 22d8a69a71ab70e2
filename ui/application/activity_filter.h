#pragma once
// Notes the person's input anywhere in the program (keys, clicks, the wheel)
// as activity, so that databases close only after real inactivity.

#include <QObject>

namespace corvane {

class TActivityFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvane
