// The person's input anywhere in the program counts as activity for the
// auto-close time; other events do not.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/settings/runtime_settings.h"
#include "platform/clock.h"
#include "ui/application/activity_filter.h"

namespace corvane {

class ActivityFilterTest : public QObject {
  Q_OBJECT

 private slots:
  void keysAndClicksAreNotedAsActivity() {
    TFakeClock clock(1000);
    TActivityFilter filter;
    qApp->installEventFilter(&filter);
    QLineEdit edit;
    edit.show();
    NoteUserActivity();
    QCOMPARE(RuntimeSettings().lastActivityTick, 1000u);

    clock.Advance(500);
    edit.resize(120, 30);  // not input
    QCoreApplication::processEvents();
    QCOMPARE(RuntimeSettings().lastActivityTick, 1000u);

    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(RuntimeSettings().lastActivityTick, 1500u);
    clock.Advance(500);
    QTest::mouseClick(&edit, Qt::LeftButton);
    QCOMPARE(RuntimeSettings().lastActivityTick, 2000u);
    qApp->removeEventFilter(&filter);
  }
};

}  // namespace corvane

QTEST_MAIN(corvane::ActivityFilterTest)
#include "activity_filter_test.moc"
