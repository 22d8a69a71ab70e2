#pragma once
// A small sign beside a password box that shows while Caps Lock is on. The
// state is read from the keyboards' lights while the sign is on the screen;
// where they tell nothing, it is guessed from the letters typed into the box
// (a capital without Shift, or a small letter with it).

#include <functional>
#include <optional>

#include <QTimer>
#include <QWidget>

namespace corvane {

class TCapsLockIndicator : public QWidget {
  Q_OBJECT
 public:
  using TStateReader = std::function<std::optional<bool>()>;

  // Watches the keys typed into `passwordBox`; `reader` tells the state
  // (the keyboards' lights unless a test gives another).
  TCapsLockIndicator(QWidget& passwordBox, QWidget* parent, TStateReader reader = {});

  // Whether the sign shows Caps Lock on now.
  bool CapsLockOn() const { return on_; }
  // Reads the state again.
  void Update();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Show(bool on);

  TStateReader reader_;
  QWidget* sign_;
  QTimer poll_;
  bool on_ = false;
};

}  // namespace corvane
