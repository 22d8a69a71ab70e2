// The progress window: its caption, the current item shortened in the middle,
// the bar, "Cancel" stopping the operation at its next step with "User
// canceled.", the modal phase while it is up, and the arrow over a busy phase.

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/progress_display.h"
#include "app/session/modal.h"
#include "platform/error.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "ui/front_end/progress_window.h"
#include "ui/front_end/qt_front_end.h"
#include "ui/widgets/elided_label.h"

namespace corvane {
namespace {

using test::Child;

// The path is long enough that the label must shorten it, which the middle ellipsis checks need.
const QString kLongPath = QStringLiteral(
    "/home/someone/Documents/My databases/attachments to keep/scanned contracts of the year/"
    "insurance-policy-2026.pdf");

class ProgressWindowTest : public QObject {
  Q_OBJECT

 private:
  TQtFrontEnd frontEnd_;
  std::optional<TFrontEndInstallation> installed_;

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installed_.emplace(frontEnd_);
  }

  void stepsShowTheItemShortenedInTheMiddleAndMoveTheBar() {
    {
      // Constructing the display opens the window, with 4 as the bar's maximum, and enters a modal
      // phase.
      TProgressDisplay display("Adding files", 4);
      QCOMPARE(ModalCount(), 1);
      // Step sets the shown item and moves the bar to 3 of 4.
      display.Step(kLongPath.toStdString(), 3);
      TProgressWindow* window = frontEnd_.ProgressWindow();
      QVERIFY(window && window->isVisible());
      QCOMPARE(window->windowTitle(), QStringLiteral("Adding files"));
      auto& item = Child<TElidedLabel>(*window, QStringLiteral("currentItem"));
      QCOMPARE(item.FullText(), kLongPath);
      // U+2026 is the ellipsis. It sits in the middle, because the text keeps its "/home" start
      // and ".pdf" end. FullText still holds the whole path.
      QVERIFY(item.text().contains(QChar(0x2026)));
      QVERIFY(item.text().startsWith(QStringLiteral("/home")));
      QVERIFY(item.text().endsWith(QStringLiteral(".pdf")));
      auto& bar = Child<QProgressBar>(*window, QStringLiteral("progress"));
      QCOMPARE(bar.maximum(), 4);
      QCOMPARE(bar.value(), 3);
      test::SaveScreenshot(*window, QStringLiteral("progress_window"));
    }
    QVERIFY(!frontEnd_.ProgressWindow());
    QCOMPARE(ModalCount(), 0);
  }

  void cancelStopsTheOperationAtItsNextStep() {
    QString error;
    int stepsDone = 0;
    try {
      TProgressDisplay display("Extracting files", 10);
      for (int i = 1; i <= 10; ++i) {
        // Steps 1 and 2 pass. Cancel is clicked after step 2, and the next Step throws before
        // ++stepsDone, so stepsDone stays 2.
        display.Step("file" + std::to_string(i) + ".txt", i);
        ++stepsDone;
        if (i == 2) {
          auto& cancel = Child<QPushButton>(*frontEnd_.ProgressWindow(), QStringLiteral("cancel"));
          QTest::mouseClick(&cancel, Qt::LeftButton);
          // Cancel disables itself once clicked, so a second click cannot be made.
          QVERIFY(!cancel.isEnabled());
        }
      }
    } catch (const TError& e) {
      // The display is destroyed while the exception unwinds, which closes the window and ends the
      // modal phase checked below.
      error = QString::fromUtf8(e.what());
    }
    QCOMPARE(error, QStringLiteral("User canceled."));
    QCOMPARE(stepsDone, 2);
    QVERIFY(!frontEnd_.ProgressWindow());
    QCOMPARE(ModalCount(), 0);
  }

  void escapeCancelsToo() {
    TProgressDisplay display("Adding files", 2);
    display.Step("a.txt", 1);
    QTest::keyClick(frontEnd_.ProgressWindow(), Qt::Key_Escape);
    // Escape acts like Cancel: the window stays up until the next Step, which throws.
    QVERIFY_THROWS_EXCEPTION(TError, display.Step("b.txt", 2));
  }

  void theArrowShowsOverABusyPhase() {
    BusyBegin();
    {
      TProgressDisplay display("Adding files", 1);
      display.Step("a.txt", 1);
      // The busy cursor is removed while the progress window is up. It is restored once the
      // display is destroyed.
      QVERIFY(!QApplication::overrideCursor());
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    BusyEnd();
    QVERIFY(!QApplication::overrideCursor());
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::ProgressWindowTest)
#include "progress_window_test.moc"
