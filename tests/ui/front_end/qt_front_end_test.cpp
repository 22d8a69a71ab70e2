// The Qt front end's ties to the main window: hooks forwarded only when a
// main window is set, the prompts' caption when it is on the screen, dialogs
// belonging to it, bringing it to the front, and closing every open dialog
// (prompts and choosers as cancelled).

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QTest>

#include "app/front_end/choosers.h"
#include "app/front_end/prompts.h"
#include "engine/base.h"
#include "tests/ui/support/dialog_script.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/front_end/qt_front_end.h"

namespace corvane {
namespace {

using test::TDialogScript;

// Keeps the name of each hook as it is called, in call order, so a test can check which forwarded
// calls reached the hooks and in what order.
class TRecordingHooks : public TMainWindowHooks {
 public:
  void RefreshDatabase(TPwdBase&) override { calls << QStringLiteral("RefreshDatabase"); }
  void RepaintTree() override { calls << QStringLiteral("RepaintTree"); }
  void StoreListSelection(TPwdBase&) override { calls << QStringLiteral("StoreListSelection"); }
  QStringList calls;
};

class QtFrontEndTest : public QObject {
  Q_OBJECT

 private:
  // One front end serves every test function in this class, so each test that sets a main window
  // sets it back to nullptr before it ends; otherwise the next test would start with a window it
  // did not create.
  TQtFrontEnd frontEnd_;
  std::optional<TFrontEndInstallation> installed_;

 private slots:
  // The installation is built here, once, and lives in the optional for as long as the test object
  // does.
  void initTestCase() { installed_.emplace(frontEnd_); }

  void hooksReachTheMainWindowOnlyWhenOneIsSet() {
    TPwdBase base;
    TRecordingHooks hooks;
    // Nothing can observe this call directly; the comparison below shows the list holds exactly
    // the three later calls, which proves this one added nothing.
    frontEnd_.RefreshDatabase(base);  // no main window: nothing happens
    QMainWindow window;
    frontEnd_.SetMainWindow(&window, &hooks);
    frontEnd_.RefreshDatabase(base);
    frontEnd_.RepaintTree();
    frontEnd_.StoreListSelection(base);
    QCOMPARE(hooks.calls, (QStringList{"RefreshDatabase", "RepaintTree", "StoreListSelection"}));
    // Clearing the window stops forwarding: RepaintTree afterwards leaves the count at 3.
    frontEnd_.SetMainWindow(nullptr, nullptr);
    frontEnd_.RepaintTree();
    QCOMPARE(hooks.calls.size(), 3);
  }

  void withTheMainWindowShownPromptsBelongToItAndNeedNoProgramName() {
    QMainWindow window;
    frontEnd_.SetMainWindow(&window, nullptr);
    window.show();
    QVERIFY(frontEnd_.MainWindowVisible());
    QString caption;
    QWidget* parent = nullptr;
    // The test expects this step to receive the password prompt; it records the caption and
    // parent, then presses Escape so that PromptPassword returns no password.
    TDialogScript script({[&](QWidget& prompt) {
      caption = prompt.windowTitle();
      parent = prompt.parentWidget();
      test::PressKey(prompt, Qt::Key_Escape);
    }});
    QVERIFY(!PromptPassword("Home"));
    QCOMPARE(caption, QStringLiteral("Enter password"));
    QCOMPARE(parent, &window);
    window.hide();
    // Hiding the window is enough to make MainWindowVisible false again, while it is still set as
    // the main window.
    QVERIFY(!frontEnd_.MainWindowVisible());
    frontEnd_.SetMainWindow(nullptr, nullptr);
  }

  void bringingToFrontShowsAMinimizedWindow() {
    QMainWindow window;
    frontEnd_.SetMainWindow(&window, nullptr);
    window.showMinimized();
    // BringToFront has to undo the minimizing, not just raise the window: both visibility and the
    // minimized state are checked.
    frontEnd_.BringToFront();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    frontEnd_.SetMainWindow(nullptr, nullptr);
  }

  void closingEveryDialogCancelsAChooserAndThePromptItCameFrom() {
    // The folder starts with a value, so an empty optional at the end proves AskFolder ran and
    // returned nothing, rather than never being called.
    std::optional<std::string> folder = std::string("not asked");
    int open = 0;
    // The first step opens a folder chooser from inside the logon prompt. The second step
    // therefore runs with two dialogs open (counted as 2) and closes both, so the chooser and the
    // logon prompt both return nothing and no dialog is left.
    TDialogScript script({[&](QWidget&) { folder = AskFolder("Choose folder:", {}); },
                          [&](QWidget&) {
                            open = OpenModalDialogCount();
                            frontEnd_.CloseModalDialogs();
                          }});
    QVERIFY(!PromptLogon({"alice"}, false, std::nullopt));
    QCOMPARE(open, 2);
    QVERIFY(!folder);
    QCOMPARE(OpenModalDialogCount(), 0);
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::QtFrontEndTest)
#include "qt_front_end_test.moc"
