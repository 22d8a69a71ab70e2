// Copying a field to the system clipboard, with xclip as the other program
// that pastes: the user name, then the password, then nothing; a read at
// once after the copy gets nothing; the offer is marked as a secret for
// clipboard managers; dropping it never removes what the person copied since.

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "platform/clock.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/main_window/main_window.h"

namespace corvane {

class ClipboardTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TWindowTestEnvironment> env;
  std::unique_ptr<TMainWindow> window;

  // What xclip reads from the clipboard (`target` empty: the text). The
  // window answers its request from this event loop meanwhile.
  static QString Paste(const QString& target = {}) {
    QProcess xclip;
    QStringList arguments{"-o", "-selection", "clipboard"};
    if (!target.isEmpty()) arguments << "-t" << target;
    xclip.start("xclip", arguments);
    if (!xclip.waitForStarted(5000)) return QStringLiteral("<xclip did not start>");
    QElapsedTimer waited;
    waited.start();
    while (xclip.state() != QProcess::NotRunning && waited.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      xclip.waitForFinished(10);
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
  }
  // Lets the window renew its offer after a paste.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

 private slots:
  void init() {
    env = std::make_unique<test::TWindowTestEnvironment>();
    env->MakeDatabase("CVBase1.dat", "Home", 3);
    window = std::make_unique<TMainWindow>();
    env->frontEnd.window = window.get();
    window->show();
    QCoreApplication::processEvents();
    env->frontEnd.passwords.push_back(std::string(test::kDatabasePassword));
    auto* tree = window->findChild<QTreeView*>("databaseTree");
    tree->expand(tree->model()->index(0, 0));
    auto* list = window->findChild<QTreeView*>("recordList");
    QTRY_VERIFY(window->findChild<QStackedWidget*>("recordArea")->currentWidget() == list);
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));  // "alice", "secret0"
    QCoreApplication::processEvents();
  }
  void cleanup() {
    window.reset();
    env->frontEnd.window = nullptr;
    env.reset();
  }

  void pastesGiveTheUserNameThenThePasswordThenNothing() {
    TFakeClock clock(5000);
    QAction* copyUserName = window->findChild<QAction*>("copyUserNameAction");
    QVERIFY(copyUserName->isEnabled());
    copyUserName->trigger();

    QVERIFY(Paste("TARGETS").contains("x-kde-passwordManagerHint"));
    QCOMPARE(Paste("x-kde-passwordManagerHint"), QString("secret"));
    // A program that reads at once (a clipboard watcher) gets nothing, and
    // takes nothing away.
    QCOMPARE(Paste(), QString());
    Settle();
    clock.Advance(300);
    QCOMPARE(Paste(), QString("alice"));
    Settle();
    clock.Advance(300);
    QCOMPARE(Paste(), QString("secret0"));
    Settle();
    clock.Advance(300);
    QCOMPARE(Paste(), QString());
    QVERIFY(!window->ClipboardValueTick());
  }

  void droppingTheValueKeepsWhatThePersonCopiedSince() {
    TFakeClock clock(5000);
    window->findChild<QAction*>("copyPasswordAction")->trigger();
    QVERIFY(window->ClipboardValueTick());
    QGuiApplication::clipboard()->setText("my own text");
    window->DropClipboardValue();
    QCOMPARE(Paste(), QString("my own text"));

    // A value left alone for a minute is dropped by the timer and leaves
    // the clipboard empty.
    window->findChild<QAction*>("copyPasswordAction")->trigger();
    clock.Advance(60000);
    window->TimerTick();
    QVERIFY(!window->ClipboardValueTick());
    QCOMPARE(Paste(), QString());
  }
};

}  // namespace corvane

QTEST_MAIN(corvane::ClipboardTest)
#include "clipboard_xvfb_test.moc"
