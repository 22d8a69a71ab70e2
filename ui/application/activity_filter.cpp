/*
 * Reports key presses, mouse button presses, wheel turns and touch starts as user activity, then
 * passes every event on unchanged.
 */
#include "ui/application/activity_filter.h"

#include <QEvent>

#include "app/settings/runtime_settings.h"

namespace corvane {

bool TActivityFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
      NoteUserActivity();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace corvane
