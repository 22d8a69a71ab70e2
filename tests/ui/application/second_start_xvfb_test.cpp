// The real program on a real X server: started once it shows its window and
// holds the instance; started again it hands over and ends with 10, and the
// first takes the synchronisation request: it writes the records and sets
// both events, the error event first.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/startup/sync_handoff.h"
#include "engine/base.h"
#include "engine/cipher_registry.h"
#include "engine/dbfile.h"
#include "platform/instance_channel.h"
#include "platform/named_event.h"
#include "platform/registry.h"

namespace corvane {

class SecondStartTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root;
  QProcess first;

  int RunSecond(const QStringList& arguments) {
    QProcess second;
    second.start(CORVANE_PROGRAM, arguments);
    if (!second.waitForFinished(20000)) return -1;
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }
  static bool IsSet(std::string_view name) {
    std::optional<TNamedEvent> event = TNamedEvent::OpenExisting(name);
    return event && event->IsSet();
  }

 private slots:
  void initTestCase() {
    const QString path = root.path();
    qputenv("CORVANE_USER_REGISTRY", (path + "/user.sqlite").toUtf8());
    qputenv("CORVANE_MACHINE_REGISTRY", (path + "/machine.sqlite").toUtf8());
    qputenv("CORVANE_RUNTIME_DIR", (path + "/run").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (path + "/documents").toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + "/config").toUtf8());
    QDir().mkpath(path + "/documents/My databases");
    std::unique_ptr<TPwdBase> base = CreateDatabaseFile((path + "/documents/My databases/CVBase1.dat").toStdString(),
                                                        "Home", "", "pw", std::string(1, AllAlgorithms()[0]));
    base->Close();
  }

  void secondStartHandsOverAndTheFirstTakesTheRequest() {
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(CORVANE_PROGRAM, {});
    QVERIFY(first.waitForStarted());
    // The first start listens once its window runs: a bring-to-front reaches it.
    QTRY_VERIFY_WITH_TIMEOUT(PostToRunningInstance(TInstanceMessage::BringToFront()), 20000);

    QCOMPARE(RunSecond({}), 10);
    TNamedEvent::CreateOrOpen(kActiveSyncErrorEventName).Reset();
    TNamedEvent::CreateOrOpen(kActiveSyncEventName).Reset();
    QCOMPARE(RunSecond({"/activesync"}), 10);
    // The first instance's timer closes its databases and acknowledges.
    QTRY_VERIFY_WITH_TIMEOUT(IsSet(kActiveSyncEventName), 20000);
    QVERIFY(IsSet(kActiveSyncErrorEventName));
    QVERIFY(TRegKey::Open(THive::CurrentUser, kActiveSyncRegistryKey).has_value());
    QCOMPARE(first.state(), QProcess::Running);
  }

  void cleanupTestCase() {
    if (first.state() == QProcess::NotRunning) return;
    first.terminate();
    if (!first.waitForFinished(10000)) first.kill();
  }
};

}  // namespace corvane

QTEST_GUILESS_MAIN(corvane::SecondStartTest)
#include "second_start_xvfb_test.moc"
