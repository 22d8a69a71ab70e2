// "Options" and "Add folder" on real widgets: the note on the password
// length, a template without "*" and an empty folder list refused on their
// page and control, a folder added again in another case selecting the one
// listed, a cleared seconds box switching auto-close off, and screenshots of
// every page.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "app/front_end/message_box.h"
#include "app/locations/folders.h"
#include "app/messages.h"
#include "app/settings/policies.h"
#include "platform/registry.h"
#include "app/settings/options_rules.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/dialogs/options/options_dialog.h"

namespace corvane {
namespace {

using test::Child;
using test::TDialogScript;

// Drives the options dialog and its "Add folder" window through real widgets found by object name,
// checking what the dialog refuses, what it saves and how it looks. Each test gets a fresh
// TWindowTestEnvironment from init and loses it in cleanup; its frontEnd records every message
// shown and hands out scripted answers such as kIdYes. A TDialogScript acts on the windows that
// RunOptionsDialog opens, and the test then checks the return value, that the script ran to its
// end and what ReadOptionsValues reads back. Two tests build a TOptionsDialog directly, only to
// inspect it and take a screenshot.
QPushButton& Button(QWidget& dialog, const char* name) { return Child<QPushButton>(dialog, QLatin1StringView(name)); }
QLineEdit& Edit(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, QLatin1StringView(name)); }
QTabWidget& Pages(QWidget& dialog) { return Child<QTabWidget>(dialog, QStringLiteral("pages")); }
QListWidget& Folders(QWidget& dialog) {
  return Child<QListWidget>(dialog, QStringLiteral("foldersToBeSearchedForDatabases"));
}

// Qt Test runs each private slot as a test, calling init before and cleanup after every one.
class OptionsDialogTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt for each test, so message answers and recorded messages never carry from one test to
  // the next.
  std::unique_ptr<test::TWindowTestEnvironment> env;

  // Returns an empty string when no message was shown, so a comparison fails cleanly instead of
  // reading past an empty list.
  std::string LastMessage() const {
    return env->frontEnd.messages.empty() ? std::string() : env->frontEnd.messages.back().text;
  }

 private slots:
  // The Fusion style is set once for the whole run, so screenshots don't depend on the platform's
  // native style.
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void init() { env = std::make_unique<test::TWindowTestEnvironment>(); }
  void cleanup() { env.reset(); }

  void theNoteWarnsBelowEightAndEveryPageIsShown() {
    TDialogScript script({[](QWidget& dialog) {
      QSpinBox& minimum = Child<QSpinBox>(dialog, QStringLiteral("minimalLengthOfTheDatabasePassword"));
      QLabel& note = Child<QLabel>(dialog, QStringLiteral("passwordNote"));
      // The minimum starts at 8, and at that value the note is not in its warning state.
      QCOMPARE(minimum.value(), 8);
      QVERIFY(!note.property("warning").toBool());
      // Going below 8 turns the warning on; the text and the bold font are checked as well.
      minimum.setValue(5);
      QVERIFY(note.property("warning").toBool());
      QCOMPARE(note.text(), QString::fromUtf8(soptshortpasswordwarning.data(), soptshortpasswordwarning.size()));
      QVERIFY(note.font().bold());
      QTabWidget& pages = Pages(dialog);
      // Every page is made current in turn, so each one is drawn before its screenshot is named
      // after the page widget.
      for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        test::SaveScreenshot(dialog, QStringLiteral("options_") + pages.currentWidget()->objectName());
      }
      // QSpinBox::setValue bounds the value to its range, so with a minimum of 5 the 4 is stored
      // as 5.
      minimum.setValue(4);  // below the range
      QCOMPARE(minimum.value(), 5);
      Button(dialog, "cancel").click();
    }});
    // Cancel makes RunOptionsDialog return false.
    QVERIFY(!RunOptionsDialog(nullptr));
    QVERIFY(script.Done());
  }

  void aTemplateWithoutStarAndNoFoldersAreRefused() {
    // The single answer is used by the confirmation shown when the last folder is removed.
    env->frontEnd.messageAnswers = {kIdYes};  // remove the only folder
    TDialogScript script({[this](QWidget& dialog) {
      // Opening on TOptionsPage::Locations makes page 1 current.
      QCOMPARE(Pages(dialog).currentIndex(), 1);  // opened on its locations
      QLineEdit& fileTemplate = Edit(dialog, "databaseFileNameTemplate");
      // The template has no "*", so OK must refuse it; the spaces around it don't make it valid.
      fileTemplate.setText(QStringLiteral(" Vault.dat "));
      // Page 0 is made current first, so the jump back to page 1 can only come from the refusal.
      Pages(dialog).setCurrentIndex(0);
      Button(dialog, "ok").click();
      QVERIFY(dialog.isVisible());
      QCOMPARE(LastMessage(), std::string(soptinvalidtemplate));
      QCOMPARE(Pages(dialog).currentIndex(), 1);
      // Focus lands on the template edit itself, not just on its page.
      QCOMPARE(dialog.focusWidget(), &fileTemplate);
      fileTemplate.setText(QStringLiteral("Vault*.dat"));

      QListWidget& folders = Folders(dialog);
      QCOMPARE(folders.count(), 1);
      // Removing asks first; kIdYes lets the only folder go.
      Button(dialog, "remove").click();
      QCOMPARE(folders.count(), 0);
      // With the list empty there is nothing to remove, so the button is disabled.
      QVERIFY(!Button(dialog, "remove").isEnabled());
      Pages(dialog).setCurrentIndex(0);
      Button(dialog, "ok").click();
      QVERIFY(dialog.isVisible());
      QCOMPARE(LastMessage(), std::string(soptnofolders));
      QCOMPARE(Pages(dialog).currentIndex(), 1);
      // With no folders the focus goes to "add", the control that can cure the refusal.
      QCOMPARE(dialog.focusWidget(), &Button(dialog, "add"));
      Button(dialog, "cancel").click();
    }});
    QVERIFY(!RunOptionsDialog(nullptr, TOptionsPage::Locations));
    QVERIFY(script.Done());
    // After cancel the stored options still hold the one folder.
    QCOMPARE(ReadOptionsValues().userFolders.size(), std::size_t{1});  // nothing written
  }

  void aFolderAddedInAnotherCaseSelectsTheOneListed() {
    // The folder the environment already lists, kept to be typed again in another case.
    const QString listed = QString::fromStdString(env->DatabaseFolder());
    // The answer is for the question asked because the typed form of the path is not found as it
    // stands.
    env->frontEnd.messageAnswers = {kIdYes};  // use the folder although it does not exist in that case
    TDialogScript script({
        [](QWidget& dialog) {
          // With nothing selected, a current row afterwards can only have been set by the dialog.
          Folders(dialog).clearSelection();
          Folders(dialog).setCurrentRow(-1);
          Button(dialog, "add").click();
        },
        [listed](QWidget& add) {
          QCOMPARE(add.windowTitle(), QStringLiteral("Add folder"));
          // The path goes in upper-cased with a trailing "/", so it matches the listed folder only
          // if case and the final separator are ignored.
          Edit(add, "folderPath").setText(listed.toUpper() + QLatin1Char('/'));
          test::SaveScreenshot(add, QStringLiteral("add_folder"));
          Button(add, "ok").click();
        },
        [](QWidget& dialog) {
          QListWidget& folders = Folders(dialog);
          QCOMPARE(folders.count(), 1);
          // No second entry is added; the existing row 0 is made current instead.
          QCOMPARE(folders.currentRow(), 0);
          Button(dialog, "cancel").click();
        },
    });
    QVERIFY(!RunOptionsDialog(nullptr, TOptionsPage::Locations));
    // Three steps ran: the options dialog, the "Add folder" window and the options dialog again.
    QCOMPARE(script.Handled(), std::size_t{3});
  }

  void aPolicyFolderIsMarkedAndLocked() {
    // A folder set by policy is written under the policy key for the current user.
    TRegKey::Create(THive::CurrentUser, kPolicyLocationsKey).SetString("DBFolder1", "/srv/team");
    // Reloaded so the folder list now holds the policy folder.
    LoadDatabaseFolders();
    TOptionsDialog dialog(ReadOptionsValues(), TOptionsPage::Locations, nullptr);
    QListWidget& folders = Folders(dialog);
    // A policy folder shows " (policy)" after its path.
    QCOMPARE(folders.item(0)->text(), QStringLiteral("/srv/team (policy)"));
    folders.setCurrentRow(0);
    // Selecting a policy folder leaves edit and remove disabled.
    QVERIFY(!Button(dialog, "edit").isEnabled());
    QVERIFY(!Button(dialog, "remove").isEnabled());
    QCOMPARE(folders.count(), 1);  // no default folder beside a policy one
    test::SaveScreenshot(dialog, QStringLiteral("options_policy_folder"));
  }

  void aClearedSecondsBoxSwitchesAutoCloseOff() {
    TDialogScript script({[](QWidget& dialog) {
      QCheckBox& autoClose = Child<QCheckBox>(dialog, QStringLiteral("closeDatabasesWhenInactive"));
      // Auto-close is on by default and its seconds box is enabled.
      QVERIFY(autoClose.isChecked());
      QLineEdit& seconds = Edit(dialog, "seconds");
      QVERIFY(seconds.isEnabled());
      // An empty seconds box is accepted, and OK returns true.
      seconds.clear();
      Button(dialog, "ok").click();
    }});
    QVERIFY(RunOptionsDialog(nullptr));
    // The cleared box is saved as auto-close switched off.
    QVERIFY(!ReadOptionsValues().autoClose);
  }

  void darkScreenshot() {
    // The current palette is kept so it can be put back after the screenshot.
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    TOptionsDialog dialog(ReadOptionsValues(), TOptionsPage::General, nullptr);
    test::SaveScreenshot(dialog, QStringLiteral("options_dark"));
    // Restored so any test that runs afterwards sees the usual palette.
    QApplication::setPalette(light);
  }
};

}  // namespace
}  // namespace corvane

// QTEST_MAIN creates the QApplication and runs the private slots of OptionsDialogTest.
QTEST_MAIN(corvane::OptionsDialogTest)
#include "options_dialog_test.moc"
