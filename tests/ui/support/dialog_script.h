#pragma once
// Answers the modal dialogs of a test, one action per dialog in the order
// they appear: each action runs once its dialog is on the screen, from the
// dialog's own event loop.
//
//   TDialogScript script({[](QWidget& box) { PressKey(box, Qt::Key_Escape); }});
//   const int result = MsgBox("Save?", kMbYesNoCancel);
//   QVERIFY(script.Done());

#include <functional>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace corvane::test {

class TDialogScript : public QObject {
 public:
  using TAction = std::function<void(QWidget&)>;

  explicit TDialogScript(std::vector<TAction> actions) : actions_(std::move(actions)) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &TDialogScript::Poll);
    timer_.start();
  }

  bool Done() const { return next_ == actions_.size(); }
  std::size_t Handled() const { return next_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (Done() || !modal || !modal->isVisible() || (modal == last_ && last_->isVisible())) return;
    last_ = modal;
    // Run from a timer of its own: this one keeps polling, also in the loop
    // of a dialog that the action opens.
    QTimer::singleShot(0, modal, [action = actions_[next_++], modal] { action(*modal); });
  }

  std::vector<TAction> actions_;
  std::size_t next_ = 0;
  QPointer<QWidget> last_;
  QTimer timer_;
};

// A key pressed where the dialog's focus is (the dialog itself if none).
inline void PressKey(QWidget& dialog, Qt::Key key) {
  QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
  QTest::keyClick(target, key);
}

// The child of `dialog` with this object name; fails the test when missing.
template <class T>
T& Child(QWidget& dialog, const QString& name) {
  T* child = dialog.findChild<T*>(name);
  if (!child) qFatal("no control named %s", qPrintable(name));
  return *child;
}

}  // namespace corvane::test
