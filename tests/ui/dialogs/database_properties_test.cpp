// The database-properties window over a real database: the password left as
// its placeholder, a short new password refused on its page and control, a
// users list without an administrator refused, a user without rights stored
// as "-", the last cipher staying checked, the viewer, and screenshots of
// every page and of the user and select-users windows.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/session/open.h"
#include "app/users/properties_messages.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/dialogs/database_properties/database_properties_dialog.h"
#include "ui/dialogs/database_properties/user_dialog.h"
#include "ui/front_end/modal_dialogs.h"

namespace corvane {
namespace {

using test::Child;
using test::TDialogScript;

// Helpers that find widgets by object name. PageName tells which tab is current, so a test can
// check where a refused OK sends the user.
QLineEdit& Edit(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, QLatin1StringView(name)); }
QPushButton& Button(QWidget& dialog, const char* name) { return Child<QPushButton>(dialog, QLatin1StringView(name)); }
QCheckBox& Box(QWidget& dialog, const char* name) { return Child<QCheckBox>(dialog, QLatin1StringView(name)); }
QTabWidget& Pages(QWidget& dialog) { return Child<QTabWidget>(dialog, QStringLiteral("pages")); }
QString PageName(QWidget& dialog) { return Pages(dialog).currentWidget()->objectName(); }

// Saves one screenshot per tab, named after the prefix and the tab's object name. It ends back on
// tab 0, so the script goes on from the first page.
void ShootEveryPage(QWidget& dialog, const QString& prefix) {
  QTabWidget& pages = Pages(dialog);
  for (int i = 0; i < pages.count(); ++i) {
    pages.setCurrentIndex(i);
    test::SaveScreenshot(dialog, prefix + QLatin1Char('_') + pages.currentWidget()->objectName());
  }
  pages.setCurrentIndex(0);
}

// Each test opens a database of its own, then drives the properties window through a TDialogScript
// and checks the database, the files or the messages the front end recorded.
class DatabasePropertiesTest : public QObject {
  Q_OBJECT

 private:
  // init creates it and cleanup drops it around each test, so the databases, messages and queued
  // answers of one test are not seen by the next.
  std::unique_ptr<test::TWindowTestEnvironment> env;

  // Makes the file, rescans so the known-databases list finds it, and opens it with the test
  // password. qFatal stands in for QVERIFY here, because QVERIFY returns from a function and this
  // one must return a reference.
  TPwdBase& OpenBase() {
    env->MakeDatabase("CVBase1.dat", "Home", 2);
    RefreshDatabases(/*rescan=*/true, /*checkChanges=*/false);
    TPwdBase* base = FindKnownDatabase(env->DatabaseFolder() + "/CVBase1.dat");
    if (!base) qFatal("database not found");
    const TSecretText password(test::kDatabasePassword);
    TOpenOptions options;
    options.password = &password;
    if (!OpenDatabase(*base, options)) qFatal("database not opened");
    return *base;
  }
  // Returns an empty string when no message was shown, so back() is never called on an empty list.
  std::string LastMessage() const {
    return env->frontEnd.messages.empty() ? std::string() : env->frontEnd.messages.back().text;
  }

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void init() { env = std::make_unique<test::TWindowTestEnvironment>(); }
  void cleanup() { env.reset(); }

  // The password field shows the placeholder "****", and Retype stays off until the text changes.
  // Seven characters against a minimum of 8 are refused from page 2: the window stays open,
  // returns to generalPage and focuses the password. Putting the placeholder back turns Retype off
  // again, so OK keeps the old password. The title shows the name as typed, but it is stored
  // trimmed as "Family".
  void aShortPasswordIsRefusedAndThePlaceholderKeepsThePassword() {
    TPwdBase& base = OpenBase();
    TDialogScript script({[this](QWidget& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Home properties"));
      ShootEveryPage(dialog, QStringLiteral("database_properties"));
      QLineEdit& password = Edit(dialog, "password");
      QLineEdit& retype = Edit(dialog, "retypePassword");
      QCOMPARE(password.text(), QStringLiteral("****"));
      QVERIFY(!retype.isEnabled());
      // Leaving the general page first proves that the refusal switches back to it.
      Pages(dialog).setCurrentIndex(2);
      password.setText(QStringLiteral("1234567"));
      QVERIFY(retype.isEnabled());
      retype.setText(QStringLiteral("1234567"));
      Button(dialog, "ok").click();
      QVERIFY(dialog.isVisible());
      QCOMPARE(LastMessage(), FormatMessage(sprop_shortpassword, 8));
      QCOMPARE(PageName(dialog), QStringLiteral("generalPage"));
      QCOMPARE(dialog.focusWidget(), &password);

      password.setText(QStringLiteral("****"));
      QVERIFY(!retype.isEnabled());
      Edit(dialog, "databaseName").setText(QStringLiteral("  Family  "));
      QCOMPARE(dialog.windowTitle(), QStringLiteral("  Family   properties"));
      Button(dialog, "ok").click();
    }});
    QVERIFY(RunDatabasePropertiesDialog(base, false, nullptr));
    // Done confirms every step ran, so none of the checks inside the lambda was skipped.
    QVERIFY(script.Done());
    QCOMPARE(base.Password, std::string(test::kDatabasePassword));
    QCOMPARE(base.Name, std::string("Family"));
  }

  // With only the default user, a logon cannot be required and that user cannot be deleted. ann,
  // added with every right cleared, makes a logon possible. OK is then refused because no
  // administrator is left, and Cancel leaves the database with its single user.
  void usersWithoutAnAdministratorAreRefusedAndNoRightsIsDash() {
    TPwdBase& base = OpenBase();
    TDatabasePropertiesDialog* seen = nullptr;
    TDialogScript script({
        [&](QWidget& dialog) {
          // Kept for the third step, which reads the dialog's working values. The cast holds
          // because the first window the script sees is the properties dialog.
          seen = static_cast<TDatabasePropertiesDialog*>(&dialog);
          Pages(dialog).setCurrentIndex(1);
          QVERIFY(!Box(dialog, "requireUserLogonAfterDatabaseWasOpened").isEnabled());
          QVERIFY(!Button(dialog, "deleteUserGroup").isEnabled());  // the default user is selected
          Button(dialog, "addUser").click();
        },
        [](QWidget& user) {
          QCOMPARE(user.windowTitle(), QStringLiteral("New user"));
          Edit(user, "userName").setText(QStringLiteral("ann"));
          Edit(user, "password").setText(QStringLiteral("x"));
          Edit(user, "retypePassword").setText(QStringLiteral("x"));
          QCheckBox& administrator = Box(user, "administrator");
          // A new user starts with the default user's rights. While Administrator is checked, the
          // single rights are disabled.
          QVERIFY(administrator.isChecked());  // the default user's rights
          QVERIFY(!Box(user, "viewPasswords").isEnabled());
          administrator.setChecked(false);
          QVERIFY(Box(user, "viewPasswords").isEnabled());
          for (QCheckBox* box : user.findChild<QWidget*>(QStringLiteral("userRights"))->findChildren<QCheckBox*>())
            box->setChecked(false);
          test::SaveScreenshot(user, QStringLiteral("user_dialog"));
          Button(user, "ok").click();
        },
        [&](QWidget& dialog) {
          // Back in the properties: ann is listed and a logon can be required.
          QTreeWidget& list = Child<QTreeWidget>(dialog, QStringLiteral("databaseUsers"));
          QCOMPARE(list.topLevelItemCount(), 2);
          QCOMPARE(list.currentItem()->text(0), QStringLiteral("ann"));
          QVERIFY(Button(dialog, "deleteUserGroup").isEnabled());
          QCheckBox& requireLogon = Box(dialog, "requireUserLogonAfterDatabaseWasOpened");
          QVERIFY(requireLogon.isEnabled());
          requireLogon.click();
          Pages(dialog).setCurrentIndex(0);
          Button(dialog, "ok").click();
          QVERIFY(dialog.isVisible());
          QCOMPARE(LastMessage(), std::string(sprop_noadministrator));
          QCOMPARE(PageName(dialog), QStringLiteral("usersPage"));
          QCOMPARE(dialog.focusWidget(), &list);
          // Index 1 is ann, added after the default user. With no right set she is stored as "-".
          QCOMPARE((*seen->Values().users)[1]->Rights(), std::string("-"));
          Button(dialog, "cancel").click();
        },
    });
    // The second and third actions need the dialog script to see the
    // properties window again once the user window closed.
    QVERIFY(!RunDatabasePropertiesDialog(base, false, nullptr));
    // All three steps must have run. Otherwise the window did not come back after the user window
    // closed.
    QCOMPARE(script.Handled(), std::size_t{3});
    QCOMPARE(base.Users->Count(), 1);
  }

  // The queued answers are used in order. Cancel to the first question keeps the window open, with
  // the file-name field focused. Yes to the second moves the file, so exactly two messages are
  // shown and only the new path exists.
  void aNewFileNameAsksBeforeTheFileMoves() {
    TPwdBase& base = OpenBase();
    const std::string moved = env->DatabaseFolder() + "/Moved.dat";
    env->frontEnd.messageAnswers = {kIdCancel, kIdYes};
    TDialogScript script({[&](QWidget& dialog) {
      QLineEdit& fileName = Edit(dialog, "databaseFilename");
      fileName.setText(QString::fromStdString(moved));
      Button(dialog, "ok").click();
      QVERIFY(dialog.isVisible());  // Cancel: the window stays
      QCOMPARE(dialog.focusWidget(), &fileName);
      Button(dialog, "ok").click();
    }});
    QVERIFY(RunDatabasePropertiesDialog(base, false, nullptr));
    QCOMPARE(env->frontEnd.messages.size(), std::size_t{2});
    QCOMPARE(base.FileName, moved);
    QVERIFY(std::filesystem::exists(moved));
    QVERIFY(!std::filesystem::exists(env->DatabaseFolder() + "/CVBase1.dat"));
  }

  // Manage locations opens Options on tab 1 with the file-name template read-only. Cancelling
  // there returns to the properties window, whose own Cancel is the third step.
  void manageLocationsOpensTheFolderListWithoutRenaming() {
    TPwdBase& base = OpenBase();
    TDialogScript script({
        [](QWidget& dialog) {
          QPushButton& manage = Button(dialog, "manageLocations");
          QVERIFY(manage.isVisible());
          manage.click();
        },
        [](QWidget& options) {
          QCOMPARE(options.windowTitle(), QStringLiteral("Options"));
          QCOMPARE(Pages(options).currentIndex(), 1);
          QVERIFY(Edit(options, "databaseFileNameTemplate").isReadOnly());
          Button(options, "cancel").click();
        },
        [](QWidget& dialog) { Button(dialog, "cancel").click(); },
    });
    QVERIFY(!RunDatabasePropertiesDialog(base, false, nullptr));
    QCOMPARE(script.Handled(), std::size_t{3});
  }

  // Page 2 holds one checkbox per cipher. Clicking every checked box would clear them all, but one
  // stays checked. The first box's text ends in " bit key)".
  void theLastCipherStaysChecked() {
    TPwdBase& base = OpenBase();
    TDialogScript script({[](QWidget& dialog) {
      Pages(dialog).setCurrentIndex(2);
      const QList<QCheckBox*> boxes = Pages(dialog).currentWidget()->findChildren<QCheckBox*>();
      QVERIFY(boxes.size() > 1);
      for (QCheckBox* box : boxes)
        if (box->isChecked()) box->click();
      QCOMPARE(std::count_if(boxes.begin(), boxes.end(), [](QCheckBox* box) { return box->isChecked(); }), 1);
      QVERIFY(boxes.first()->text().endsWith(QStringLiteral(" bit key)")));
      Button(dialog, "cancel").click();
    }});
    QVERIFY(!RunDatabasePropertiesDialog(base, false, nullptr));
  }

  // With ReadOnly set, the same window opens as a viewer: nothing can be stored or changed, and
  // only Cancel ends it.
  void aReadOnlyDatabaseIsShownInAViewer() {
    TPwdBase& base = OpenBase();
    base.ReadOnly = true;
    TDialogScript script({[](QWidget& dialog) {
      QVERIFY(!Button(dialog, "ok").isEnabled());
      QVERIFY(Edit(dialog, "databaseName").isReadOnly());
      QVERIFY(!Button(dialog, "addUser").isEnabled());
      QVERIFY(!Box(dialog, "concurrentWriteAccess").isEnabled());
      Button(dialog, "cancel").click();
    }});
    QVERIFY(!RunDatabasePropertiesDialog(base, false, nullptr));
    QVERIFY(script.Done());
  }

  // The user window is run directly on the read values. Turning on NT authentication enables
  // Browse and disables the password. The account list must hold the current system user exactly
  // once. The chosen account fills the user name, and the entry is stored as a domain user with
  // that id and no password digest.
  void anOperatingSystemAccountIsPickedForNtAuthentication() {
    TPwdBase& base = OpenBase();
    TDatabaseProperties values = ReadDatabaseProperties(base);
    const TSystemAccount me = CurrentSystemUser();
    TDialogScript script({
        [](QWidget& user) {
          QCheckBox& nt = Box(user, "useNTAuthentication");
          QPushButton& browse = Button(user, "browse");
          QVERIFY(!browse.isEnabled());
          nt.click();
          QVERIFY(browse.isEnabled());
          QVERIFY(!Edit(user, "password").isEnabled());
          browse.click();
        },
        [me](QWidget& accounts) {
          QTreeWidget& list = *accounts.findChild<QTreeWidget*>();
          const QList<QTreeWidgetItem*> found = list.findItems(QString::fromStdString(me.name), Qt::MatchExactly);
          QCOMPARE(found.size(), 1);
          list.setCurrentItem(found.front());
          test::SaveScreenshot(accounts, QStringLiteral("select_account"));
          Button(accounts, "ok").click();
        },
        [me](QWidget& user) {
          QCOMPARE(Edit(user, "userName").text(), QString::fromStdString(me.name));
          Button(user, "ok").click();
        },
    });
    TUserDialog dialog(*values.users, nullptr, false, false, true, nullptr);
    QCOMPARE(RunModal(dialog), int(QDialog::Accepted));
    QCOMPARE(script.Handled(), std::size_t{3});
    QCOMPARE(dialog.Entry()->UserType(), kUserDomain);
    QCOMPARE(dialog.Entry()->AccountId(), me.id);
    QVERIFY(dialog.Entry()->PasswordDigest().empty());
  }

  // The select-users window is shown with every user of the database. The properties window is
  // then drawn on its Parameters page under a dark palette, and the light palette is put back
  // afterwards.
  void selectUsersAndDarkScreenshots() {
    TPwdBase& base = OpenBase();
    TDatabaseProperties values = ReadDatabaseProperties(base);
    std::vector<const TPwdBaseUser*> candidates((*values.users).begin(), (*values.users).end());
    TSelectUsersDialog select(candidates, false, nullptr);
    test::SaveScreenshot(select, QStringLiteral("select_users"));

    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(38, 110, 190));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(dark);
    TDatabasePropertiesDialog dialog(ReadDatabaseProperties(base), base.FileName, true, nullptr);
    dialog.ShowPage(TPropertiesPage::Parameters);
    test::SaveScreenshot(dialog, QStringLiteral("database_properties_dark"));
    QApplication::setPalette(light);
  }
};

}  // namespace
}  // namespace corvane

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(corvane::DatabasePropertiesTest)
#include "database_properties_test.moc"
