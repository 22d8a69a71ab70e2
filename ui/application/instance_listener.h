#pragma once
// The running instance's end of the instance channel inside the event loop:
// each message a second start hands over reaches the main window.

#include <QObject>

#include "platform/instance_channel.h"

class QSocketNotifier;

namespace corvane {

class TMainWindow;

class TInstanceListener : public QObject {
  Q_OBJECT
 public:
  // Keeps `server` for its lifetime; `window` is borrowed and must outlive it.
  TInstanceListener(TInstanceServer server, TMainWindow& window, QObject* parent = nullptr);

 private:
  void ReceiveAll();

  TInstanceServer server_;
  TMainWindow& window_;
  QSocketNotifier* notifier_;
};

}  // namespace corvane
