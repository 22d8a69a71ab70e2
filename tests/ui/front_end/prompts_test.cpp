// The password and logon prompts of the window, driven as a person would:
// the three attempts of opening a real database, the refused empty password,
// Cancel, the logon prompt's preselected name and focus, and the Caps Lock
// sign.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "app/front_end/prompts.h"
#include "app/locations/known_databases.h"
#include "app/session/modal.h"
#include "app/session/open.h"
#include "app/settings/settings.h"
#include "engine/cipher_registry.h"
#include "engine/dbfile.h"
#include "platform/clock.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "ui/front_end/password_dialogs.h"
#include "ui/front_end/qt_front_end.h"

namespace corvane {
namespace {

using test::Child;
using test::PressKey;
using test::TDialogScript;

// The database is created with this password, and the tests type it to open it.
constexpr char kPassword[] = "Secret-1";

// Types `text` into the password box of a prompt and presses Enter.
TDialogScript::TAction Type(const QString& text) {
  // The text is captured by value, so the action stays valid after the QString passed in is gone.
  // keyClicks sends real key events, so the prompt's own key handling runs.
  return [text](QWidget& prompt) {
    QTest::keyClicks(&Child<QLineEdit>(prompt, QStringLiteral("password")), text);
    PressKey(prompt, Qt::Key_Return);
  };
}

// Notes the text of a message box and presses Enter.
TDialogScript::TAction Note(QStringList& texts) {
  // The list is captured by reference and must outlive the script.
  return [&texts](QWidget& box) {
    texts << Child<QLabel>(box, QStringLiteral("text")).text();
    PressKey(box, Qt::Key_Return);
  };
}

class PromptsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  TQtFrontEnd frontEnd_;
  std::optional<TFrontEndInstallation> installed_;
  // A fake clock makes the pauses after wrong passwords pass at once.
  std::optional<TFakeClock> clock_;
  std::string databasePath_;

  // A closed database of the name "Home" with kPassword.
  std::unique_ptr<TPwdBase> Database() {
    // Each test gets a new, unopened object for the same file, so no open state from an earlier
    // test carries over.
    auto base = std::make_unique<TPwdBase>();
    base->FileName = databasePath_;
    base->Name = "Home";
    return base;
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(folder_.isValid());
    // The registries are pointed at the temporary folder before StartSettings, so settings are
    // read from and written to there.
    qputenv("CORVANE_USER_REGISTRY", folder_.filePath(QStringLiteral("user.sqlite")).toUtf8());
    qputenv("CORVANE_MACHINE_REGISTRY", folder_.filePath(QStringLiteral("machine.sqlite")).toUtf8());
    StartSettings(folder_.path().toStdString());
    installed_.emplace(frontEnd_);
    // The wrong-password pauses pass at once.
    clock_.emplace();
    databasePath_ = folder_.filePath(QStringLiteral("CVBase1.dat")).toStdString();
    // The file is created with the first available algorithm and closed at once, so each test
    // opens it through the prompts.
    CreateDatabaseFile(databasePath_, "Home", "", kPassword, std::string(1, AllAlgorithms()[0]))->Close();
  }

  void cleanupTestCase() {
    // Teardown runs in the reverse order of setup: the front end is uninstalled before settings
    // stop.
    installed_.reset();
    StopSettings();
  }

  void threeWrongPasswordsEndTheOpen() {
    QStringList messages;
    QString caption;
    QString text;
    // The expected sequence is prompt, message, three times over. After the third wrong password,
    // no fourth prompt is shown and the open fails.
    TDialogScript script({[&](QWidget& prompt) {
                            caption = prompt.windowTitle();
                            text = Child<QLabel>(prompt, QStringLiteral("text")).text();
                            Type(QStringLiteral("wrong1"))(prompt);
                          },
                          Note(messages), Type(QStringLiteral("wrong2")), Note(messages),
                          Type(QStringLiteral("wrong3")), Note(messages)});
    std::unique_ptr<TPwdBase> base = Database();
    // With no password given, OpenDatabase asks through the installed front end's prompt.
    QVERIFY(!OpenDatabase(*base));
    QVERIFY(script.Done());
    QVERIFY(!IsDatabaseOpen(*base));
    QCOMPARE(messages, QStringList(3, QStringLiteral("The password is incorrect.")));
    // No main window on the screen: the caption says who asks.
    QCOMPARE(caption, QStringLiteral("Corvane: Enter password"));
    QCOMPARE(text, QStringLiteral("Please, enter password to open 'Home' database."));
    QCOMPARE(ModalCount(), 0);
  }

  void anEmptyPasswordIsRefusedAndTheRightOneOpens() {
    QStringList messages;
    // The empty password brings a message and a new prompt, and the right password then opens the
    // database.
    TDialogScript script({Type({}), Note(messages), Type(QString::fromLatin1(kPassword))});
    std::unique_ptr<TPwdBase> base = Database();
    QVERIFY(OpenDatabase(*base));
    QVERIFY(script.Done());
    QCOMPARE(messages, QStringList{QStringLiteral("You cannot use empty password.")});
    QVERIFY(IsDatabaseOpen(*base));
    base->Close();
  }

  void escapeCancelsWithoutAMessage() {
    QStringList messages;
    // Escape ends the open at the first prompt, so the message action never runs and only one
    // action is handled.
    TDialogScript script({[](QWidget& prompt) { PressKey(prompt, Qt::Key_Escape); }, Note(messages)});
    std::unique_ptr<TPwdBase> base = Database();
    QVERIFY(!OpenDatabase(*base));
    QCOMPARE(script.Handled(), std::size_t{1});
    QVERIFY(messages.isEmpty());
  }

  // Names offered are "alice" and "bob". "carol" is not listed: without editing, the first name is
  // chosen at index 0; an editable box keeps "carol" as text at index -1. With nothing remembered,
  // no name is shown and focus goes to the name box instead of the password.
  void theLogonPromptPreselectsAndFocuses_data() {
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("remembered");  // "-": names are not remembered
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<QString>("focus");
    QTest::newRow("remembered and listed") << false << "bob" << "bob" << 1 << "password";
    QTest::newRow("remembered, gone: the first") << false << "carol" << "alice" << 0 << "password";
    QTest::newRow("editable keeps a typed name") << true << "carol" << "carol" << -1 << "password";
    QTest::newRow("not remembered: nothing") << false << "-" << "" << -1 << "userName";
  }
  void theLogonPromptPreselectsAndFocuses() {
    QFETCH(bool, editable);
    QFETCH(QString, remembered);
    QFETCH(QString, shownName);
    QFETCH(int, shownIndex);
    QFETCH(QString, focus);
    QString name;
    int index = -2;
    QString focused;
    TDialogScript script({[&](QWidget& prompt) {
      auto& names = Child<QComboBox>(prompt, QStringLiteral("userName"));
      name = names.currentText();
      index = names.currentIndex();
      focused = prompt.focusWidget() ? prompt.focusWidget()->objectName() : QString();
      // For an editable box, an empty focus-widget name is counted as the name box.
      if (names.isEditable() && focused.isEmpty()) focused = QStringLiteral("userName");
      Type(QStringLiteral("pw"))(prompt);
    }});
    const std::optional<std::string> rememberedName =
        remembered == QLatin1StringView("-") ? std::nullopt : std::optional(remembered.toStdString());
    const std::optional<TLogonAnswer> answer = PromptLogon({"alice", "bob"}, editable, rememberedName);
    QVERIFY(answer);
    QCOMPARE(name, shownName);
    QCOMPARE(index, shownIndex);
    QCOMPARE(focused, focus);
    QCOMPARE(QString::fromStdString(answer->userName), shownName);
    QCOMPARE(QString::fromStdString(answer->password.Text()), QStringLiteral("pw"));
  }

  void theCapsLockSignShowsWhatTheKeyboardTells() {
    std::optional<bool> lights = true;
    TPasswordPrompt prompt{"Enter password", "Please, enter password to open 'Home' database.",
                           "The password is case-sensitive, so check the Caps Lock state."};
    // The lambda is how the dialog asks the keyboard. It returns true, false, or nothing when the
    // keyboard cannot tell.
    TPasswordDialog dialog(prompt, nullptr, [&] { return lights; });
    dialog.show();
    auto& sign = Child<TCapsLockIndicator>(dialog, QStringLiteral("capsLockIsOn"));
    QVERIFY(sign.CapsLockOn());
    test::SaveScreenshot(dialog, QStringLiteral("password_prompt_caps_lock"));
    lights = false;
    // Update re-reads the keyboard state, so the sign follows the changed lights value.
    sign.Update();
    QVERIFY(!sign.CapsLockOn());
    // Where the keyboard tells nothing, the letters typed tell it.
    lights = std::nullopt;
    auto& box = Child<QLineEdit>(dialog, QStringLiteral("password"));
    auto typeLetter = [&box](const char* letter, Qt::KeyboardModifiers modifiers) {
      QTest::sendKeyEvent(QTest::Press, &box, Qt::Key_A, QString::fromLatin1(letter), modifiers);
    };
    // An unshifted capital says Caps Lock is on. A shifted small letter also says on. A shifted
    // capital says off. The final unshifted small letter leaves it off.
    typeLetter("A", Qt::NoModifier);
    QVERIFY(sign.CapsLockOn());
    typeLetter("a", Qt::ShiftModifier);
    QVERIFY(sign.CapsLockOn());
    typeLetter("A", Qt::ShiftModifier);
    QVERIFY(!sign.CapsLockOn());
    typeLetter("A", Qt::NoModifier);
    typeLetter("a", Qt::NoModifier);
    QVERIFY(!sign.CapsLockOn());
  }

  void screenshots() {
    TDialogScript script({[](QWidget& prompt) {
                            test::SaveScreenshot(prompt, QStringLiteral("password_prompt"));
                            PressKey(prompt, Qt::Key_Escape);
                          },
                          [](QWidget& prompt) {
                            test::SaveScreenshot(prompt, QStringLiteral("logon_prompt"));
                            PressKey(prompt, Qt::Key_Escape);
                          }});
    // Escape dismisses each prompt, which gives an empty optional.
    QVERIFY(!PromptPassword("Home", "The database was closed after 5 minutes without use."));
    QVERIFY(!PromptLogon({"alice", "bob"}, false, std::string("alice")));
    QVERIFY(script.Done());
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::PromptsTest)
#include "prompts_test.moc"
