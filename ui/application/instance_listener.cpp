#include "ui/application/instance_listener.h"

#include <QSocketNotifier>

#include "ui/main_window/main_window.h"

namespace corvane {

TInstanceListener::TInstanceListener(TInstanceServer server, TMainWindow& window, QObject* parent)
    : QObject(parent),
      server_(std::move(server)),
      window_(window),
      notifier_(new QSocketNotifier(server_.Descriptor(), QSocketNotifier::Read, this)) {
  connect(notifier_, &QSocketNotifier::activated, this, &TInstanceListener::ReceiveAll);
}

void TInstanceListener::ReceiveAll() {
  // A message may open windows of its own: none is taken while one is handled.
  notifier_->setEnabled(false);
  while (std::optional<TInstanceMessage> message = server_.Receive()) window_.HandleInstanceMessage(*message);
  notifier_->setEnabled(true);
}

}  // namespace corvane
