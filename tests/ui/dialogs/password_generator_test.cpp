// The password generator window: a fresh password on opening, Generate and
// OK enabled by the length and the password, the last character class kept
// checked, an invalid template reported with the password emptied, and the
// settings kept when the window closes.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTest>

#include "app/generator/settings.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/dialogs/generator/password_generator_dialog.h"

namespace corvane {
namespace {

using test::Child;
using test::TDialogScript;

// Exercises the password generator window opened by GeneratePasswordDialog, with a TDialogScript
// acting on its widgets by object name. One test walks through edits to the length, the character
// classes and the template, then checks the returned password, the one message the frontEnd
// recorded and the settings LoadGeneratorSettings reads back. The other shows that leaving with
// Escape still stores the settings. A fresh TWindowTestEnvironment is built in init and dropped in
// cleanup, so each test runs in its own environment.
QLineEdit& Line(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, QLatin1StringView(name)); }
QPushButton& Button(QWidget& dialog, const char* name) { return Child<QPushButton>(dialog, QLatin1StringView(name)); }
QCheckBox& Box(QWidget& dialog, const char* name) { return Child<QCheckBox>(dialog, QLatin1StringView(name)); }

// Each private slot is one test, run between init and cleanup.
class PasswordGeneratorTest : public QObject {
  Q_OBJECT

 private:
  // emplace in init and reset in cleanup give every test a newly built environment.
  std::optional<test::TWindowTestEnvironment> environment_;

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void init() { environment_.emplace(); }
  void cleanup() { environment_.reset(); }

  void enablingFollowsTheLengthThePasswordAndTheClasses() {
    TDialogScript script({[](QWidget& dialog) {
      QLineEdit& password = Line(dialog, "password");
      // A password is generated as soon as the window opens, with 8 characters.
      QCOMPARE(password.text().size(), 8);
      QVERIFY(Button(dialog, "ok").isEnabled());
      test::SaveScreenshot(dialog, QStringLiteral("password_generator"));
      const QString before = password.text();
      // Zero, empty, negative and non-numeric lengths each disable Generate.
      for (const char* length : {"0", "", "-5", "abc"}) {
        Line(dialog, "length").setText(QLatin1StringView(length));
        QVERIFY(!Button(dialog, "generate").isEnabled());
        QCOMPARE(password.text(), before);  // no generation without a length
      }
      // A valid length generates a new password at once, here with 12 characters.
      Line(dialog, "length").setText("12");
      QCOMPARE(password.text().size(), 12);
      // Unchecking every class leaves the last one checked.
      for (const char* name : {"lowerCaseLettersAZ", "upperCaseLettersAZ", "digits09"}) Box(dialog, name).click();
      // The three clicks uncheck the first two classes, but the click on the last one still
      // checked is undone, so digits stay on.
      QVERIFY(Box(dialog, "digits09").isChecked());
      QVERIFY(!Box(dialog, "lowerCaseLettersAZ").isChecked());
      // With only digits left, all 12 characters are digits.
      QVERIFY(password.text().contains(QRegularExpression("^[0-9]{12}$")));
      password.clear();
      // OK needs a password, so clearing it disables OK.
      QVERIFY(!Button(dialog, "ok").isEnabled());
      Line(dialog, "length").setText("3");
      // "AAx" is refused; the password is emptied and OK stays disabled.
      Child<QComboBox>(dialog, QStringLiteral("passwordTemplate")).setEditText("AAx");
      QVERIFY(password.text().isEmpty());
      QVERIFY(!Button(dialog, "ok").isEnabled());
      Child<QComboBox>(dialog, QStringLiteral("passwordTemplate")).setEditText("AA9$$");
      // The new password has 3 characters, following the length box even though the template text
      // has five.
      QCOMPARE(password.text().size(), 3);
      Button(dialog, "ok").click();
    }});
    const std::optional<std::string> password = GeneratePasswordDialog(nullptr);
    QVERIFY(script.Done());
    QVERIFY(password.has_value());
    QCOMPARE(password->size(), std::size_t{3});
    // Only the refused template produced a message.
    QCOMPARE(environment_->frontEnd.messages.size(), std::size_t{1});
    QCOMPARE(environment_->frontEnd.messages[0].text, std::string("Invalid password template: AAx"));

    const TGeneratorSettings kept = LoadGeneratorSettings();
    // The length is stored as text, exactly as typed.
    QCOMPARE(kept.length, std::string("3"));
    QVERIFY(!kept.lowerCase && !kept.upperCase && kept.digits);
    QCOMPARE(kept.templateText, std::string("AA9$$"));
    // The accepted template comes first, ahead of the template already stored.
    QCOMPARE(kept.templates, (std::vector<std::string>{"AA9$$", "\"PW\"Aa$C9"}));
  }

  void cancelKeepsTheSettingsToo() {
    TDialogScript script({[](QWidget& dialog) {
      Line(dialog, "customCharacters").setText("xyz");
      // Escape closes the window the way cancel does.
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }});
    // A cancelled window returns an empty optional, yet the custom characters are still saved.
    QVERIFY(!GeneratePasswordDialog(nullptr));
    QVERIFY(script.Done());
    QCOMPARE(LoadGeneratorSettings().customChars, std::string("xyz"));
  }
};

}  // namespace
}  // namespace corvane

// QTEST_MAIN creates the QApplication and runs the private slots of PasswordGeneratorTest.
QTEST_MAIN(corvane::PasswordGeneratorTest)
#include "password_generator_test.moc"
