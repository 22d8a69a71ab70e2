// The synchronise window on real databases: the local file's own folder
// lists it without preselecting it, a copy elsewhere is preselected, and a
// one-way run leaves the remote file's bytes as they were.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/locations/known_databases.h"
#include "app/session/open.h"
#include "engine/base.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/dialogs/synchronize/synchronize_window.h"

namespace corvane {
namespace {

using test::Child;
using test::TDialogScript;

// Reads the whole file in binary mode, so comparing two results checks every byte with no newline
// translation.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SynchronizeWindowTest : public QObject {
  Q_OBJECT

 private:
  // A fresh environment is built in init() and dropped in cleanup(), so each test function starts
  // with its own folder holding only the newly made database.
  std::unique_ptr<test::TWindowTestEnvironment> env;

  // Works only after init() has made and registered CVBase1.dat. qFatal stops the whole run rather
  // than failing one check, since no test here can go on without an open local database. The
  // reference returned is the entry FindKnownDatabase found.
  TPwdBase& OpenLocal() {
    TPwdBase* base = FindKnownDatabase(env->DatabaseFolder() + "/CVBase1.dat");
    if (!base) qFatal("database not found");
    // options.password holds this object's address, so it has to stay alive until OpenDatabase
    // returns.
    const TSecretText password(test::kDatabasePassword);
    TOpenOptions options;
    options.password = &password;
    if (!OpenDatabase(*base, options)) qFatal("database not opened");
    return *base;
  }

 private slots:
  // The Fusion style gives the widgets the same look on every platform, so the screenshots can be
  // compared.
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void init() {
    env = std::make_unique<test::TWindowTestEnvironment>();
    env->MakeDatabase("CVBase1.dat", "Home", 3);
    // Rescans the known databases so that OpenLocal can find the file made just above.
    RefreshDatabases(true, false);
  }
  void cleanup() { env.reset(); }

  void theLocalFileItselfIsListedButNotPreselected() {
    TPwdBase& local = OpenLocal();
    const QString own = QString::fromStdString(env->DatabaseFolder());
    // The script's action runs while the modal dialog is up, so every check inside it sees the
    // live window before RunSynchronizeDialog returns.
    TDialogScript script({[own](QWidget& window) {
      QCOMPARE(window.windowTitle(), QStringLiteral("Synchronize Home"));
      QLineEdit& folder = Child<QLineEdit>(window, QStringLiteral("remoteDatabaseFolder"));
      folder.setText(own);
      // setText does not emit editingFinished, so the signal is emitted by hand to make the window
      // rescan the folder.
      emit folder.editingFinished();  // the box is left
      QComboBox& list = Child<QComboBox>(window, QStringLiteral("selectRemoteDatabaseForSynchronization"));
      QVERIFY(list.isEnabled());
      // The local database's own folder holds only that file: it is listed once (count 1), but
      // index -1 means nothing is chosen, which keeps OK disabled.
      QCOMPARE(list.count(), 1);
      QCOMPARE(list.currentIndex(), -1);
      QVERIFY(!Child<QPushButton>(window, QStringLiteral("ok")).isEnabled());
      Child<QPushButton>(window, QStringLiteral("cancel")).click();
    }});
    // Cancel makes RunSynchronizeDialog return false, and Done() confirms the scripted action
    // really ran.
    QVERIFY(!RunSynchronizeDialog(nullptr, local));
    QVERIFY(script.Done());
  }

  void aOneWayRunNeverWritesTheRemote() {
    const std::string remoteFolder = env->Path("remote");
    std::filesystem::create_directories(remoteFolder);
    const std::string remote = remoteFolder + "/copy.dat";
    // A byte copy of the local database in its own folder is what the window should offer as the
    // remote.
    std::filesystem::copy_file(env->DatabaseFolder() + "/CVBase1.dat", remote);
    std::filesystem::create_directories(env->Path("empty"));
    // The remote's bytes are taken before the run, to be compared with its bytes after a one-way
    // synchronisation.
    const std::string before = Bytes(remote);
    TPwdBase& local = OpenLocal();
    TDialogScript script({[&](QWidget& window) {
      QLineEdit& folder = Child<QLineEdit>(window, QStringLiteral("remoteDatabaseFolder"));
      QComboBox& list = Child<QComboBox>(window, QStringLiteral("selectRemoteDatabaseForSynchronization"));
      folder.setText(QString::fromStdString(env->Path("empty")));
      emit folder.editingFinished();
      // An empty folder disables the list and shows the explanation as the list's current text.
      QVERIFY(!list.isEnabled());
      QCOMPARE(list.currentText(), QStringLiteral("There are no databases in selected folder."));
      test::SaveScreenshot(window, QStringLiteral("synchronize_empty"));
      folder.setText(QString::fromStdString(remoteFolder));
      emit folder.editingFinished();
      QCOMPARE(list.currentIndex(), 0);  // the copy, named like the local database
      QPushButton& ok = Child<QPushButton>(window, QStringLiteral("ok"));
      QVERIFY(ok.isEnabled());
      // Two-way synchronisation is on by default; unchecking it is what makes this run one-way.
      QCheckBox& twoWay = Child<QCheckBox>(window, QStringLiteral("synchronizeLocalChangesToRemoteDatabase"));
      QVERIFY(twoWay.isChecked());
      twoWay.setChecked(false);
      test::SaveScreenshot(window, QStringLiteral("synchronize"));
      ok.click();
    }});
    // Pressing OK makes RunSynchronizeDialog return true.
    QVERIFY(RunSynchronizeDialog(nullptr, local));
    QVERIFY(script.Done());
    QCOMPARE(Bytes(remote), before);
    QVERIFY(!env->frontEnd.messages.empty());
    // The last front-end message is the synchronisation report. It names the local database but no
    // remote database, because nothing was written to the remote.
    const std::string report = env->frontEnd.messages.back().text;
    QVERIFY(report.find("Local database 'Home'") != std::string::npos);
    QVERIFY(report.find("Remote database") == std::string::npos);
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::SynchronizeWindowTest)
#include "synchronize_window_test.moc"
