// The record editor with real widgets on a real database: pages built from
// the field structure, the caption following the title, OK blocked on the
// page of an empty number, the password placeholder, "http://" kept empty,
// the expiry moved forward by a new password, and what a committed record
// holds when read back from its file.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "engine/attachments_list.h"
#include "app/record_editor/row_rules.h"
#include "app/session/open.h"
#include "app/settings/keys.h"
#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "engine/base.h"
#include "engine/fields.h"
#include "engine/folder.h"
#include "engine/password.h"
#include "platform/locale.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/dialogs/record_editor/edit_record.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/dialogs/record_editor/record_editor.h"

namespace corvane {
namespace {

using test::Child;
using test::PressKey;
using test::TDialogScript;

// Opens the record editor on a real database file and drives it through real widgets, checking the
// pages it builds, what OK refuses and what a committed record holds. init sets an en_US locale,
// makes and opens a database named Home, then adds a third section, Bank, with five more fields.
// Tests create records with AddRecord, run NewRecord or EditRecord with a TDialogScript acting on
// each window that opens, and read results back through Record and Text, or by opening the file
// again with a second TPwdBase. The environment's frontEnd supplies the database password, chosen
// files and message answers, and records every message for Messages to compare.
QLineEdit& Line(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, QLatin1StringView(name)); }
QPushButton& Ok(QWidget& dialog) { return Child<QPushButton>(dialog, QStringLiteral("ok")); }
QTabWidget& Pages(QWidget& dialog) { return Child<QTabWidget>(dialog, QStringLiteral("pages")); }

// Each private slot is one test; init builds an open database with the Bank section, and cleanup
// takes it down.
class RecordEditorTest : public QObject {
  Q_OBJECT

 private:
  // Built in init and reset in cleanup, so each test has its own folder and database file.
  std::optional<test::TWindowTestEnvironment> environment_;
  // Set in init by looking the file up among the known databases, and cleared in cleanup along
  // with the environment.
  TPwdBase* base_ = nullptr;

  // A record of the open database, found again by id (the file may have been read again).
  TPwdPassword& Record(const TGuid& id) { return static_cast<TPwdPassword&>(*base_->FindItem(id)); }
  // Field numbers 0, 8 and 7 are the ones the tests later read as the title, the password and the
  // expiry date; Post commits the record before its Guid is returned.
  TGuid AddRecord(const std::string& title, const std::string& password, double expiry = 0) {
    auto* record = static_cast<TPwdPassword*>(base_->Items->AddItem(kItemTypeRecord, false));
    TPwdFieldsList* fields = record->Bind();
    fields->FieldByNumber(0)->SetAsString(title);
    fields->FieldByNumber(8)->SetAsString(password);
    fields->FieldByNumber(7)->SetAsDate(expiry);
    record->Post();
    return record->Guid;
  }
  // Binds the record's fields and returns the revealed text, so a password field comes back as
  // plain text.
  std::string Text(const TGuid& id, std::int32_t number) {
    TPwdFieldsList* fields = Record(id).Bind();
    return fields->FieldByNumber(number)->RevealedText();
  }
  // Only the texts are kept, so whole lists can be compared with QCOMPARE.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : environment_->frontEnd.messages) texts.push_back(request.text);
    return texts;
  }

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

  void init() {
    // A fixed locale keeps captions and messages in English for the comparisons.
    SetLocaleForTesting("en_US");
    environment_.emplace();
    environment_->MakeDatabase("CVBase1.dat", "Home");
    // The rescan lets FindKnownDatabase find the file just made.
    RefreshDatabases(/*rescan=*/true, /*checkChanges=*/false);
    base_ = FindKnownDatabase(environment_->DatabaseFolder() + "/CVBase1.dat");
    QVERIFY(base_);
    // The password is queued before OpenDatabase asks for it.
    environment_->frontEnd.passwords.push_back(std::string(test::kDatabasePassword));
    QVERIFY(OpenDatabase(*base_));
    // A third section with a field of every other kind.
    base_->Structure->Sections.push_back("Bank");
    // Name, field type and kind of each field added to the Bank section.
    const struct {
      const char* name;
      std::uint8_t type, kind;
    } extra[] = {{"PIN", kFieldInteger, kKindRegular}, {"Limit", kFieldFloat, kKindRegular},
                 {"Card type", kFieldString, kKindPredefined}, {"Valid from", kFieldDate, kKindRegular},
                 {"Blocked", kFieldCheckbox, kKindRegular}};
    for (const auto& field : extra) {
      TPwdField* added = base_->Structure->AddField(field.name, field.type, field.kind);
      // Category 2 puts the field on the third section, Bank, which is why a new record shows four
      // pages.
      added->Category = 2;
      // Positions count up from 20 in the order the fields are added.
      added->Position = 20 + added->Index;
      // Two values separated by CR LF, so index 0 is "Visa" and index 1 is "Master".
      if (field.kind == kKindPredefined) added->PredefinedValues = "Visa\r\nMaster";
    }
  }

  void cleanup() {
    base_ = nullptr;
    environment_.reset();
    // An empty name clears the test locale again.
    SetLocaleForTesting("");
  }

  void aNewRecordIsEnteredOnItsPagesAndReadsBackFromTheFile() {
    TDialogScript script({[](QWidget& dialog) {
      QTabWidget& pages = Pages(dialog);
      // Three sections plus the "Files" page make 4 pages.
      QCOMPARE(pages.count(), 4);  // three sections and "Files"
      QCOMPARE(dialog.windowTitle(), QStringLiteral("New record"));
      QVERIFY(Line(dialog, "title").hasFocus());
      // The keys are typed one by one, and the caption follows the title as it is typed.
      QTest::keyClicks(&Line(dialog, "title"), "Bank, \"main\"");
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Bank, \"main\""));
      Line(dialog, "url").setText("bank.example");
      Line(dialog, "password").setText("s3cret!");
      test::SaveScreenshot(dialog, QStringLiteral("record_editor_general"));
      // Page 2 is the Bank section.
      pages.setCurrentIndex(2);
      // The integer edit refuses the letter, so "12a34" becomes 1234.
      QTest::keyClicks(&Line(dialog, "pin"), "12a34");  // the letter is refused
      // Index 1 selects "Master".
      Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(1);
      Child<QCheckBox>(dialog, QStringLiteral("blocked")).setChecked(true);
      test::SaveScreenshot(dialog, QStringLiteral("record_editor_bank"));
      Ok(dialog).click();
    }});
    // The new record is created in the database's root folder, named by base_->Guid.
    const std::optional<TGuid> id = NewRecord(nullptr, *base_, base_->Guid);
    QVERIFY(script.Done());
    QVERIFY(id.has_value());
    // No message at all means OK accepted every field at the first try.
    QCOMPARE(Messages(), std::vector<std::string>{});

    // A second TPwdBase reads the file again, so the checks prove what was written to disk rather
    // than what is held in memory.
    TPwdBase reader;
    reader.FileName = base_->FileName;
    reader.Open(test::kDatabasePassword);
    auto& saved = static_cast<TPwdPassword&>(*reader.FindItem(*id));
    TPwdFieldsList* fields = saved.Bind();
    QCOMPARE(fields->FieldByNumber(0)->AsString(), std::string("Bank, \"main\""));
    QCOMPARE(fields->FieldByNumber(3)->AsString(), std::string("bank.example"));
    QCOMPARE(fields->FieldByNumber(8)->RevealedText(), std::string("s3cret!"));
    QCOMPARE(fields->FieldByName("PIN")->AsInteger(), 1234);
    QCOMPARE(fields->FieldByName("Card type")->AsString(), std::string("Master"));
    QVERIFY(fields->FieldByName("Blocked")->AsBoolean());
    reader.Close();
  }

  void anEmptyIntegerBlocksOkOnItsPageAndAnUnselectedChoiceToo() {
    const TGuid id = AddRecord("Mail", "pw1");
    TDialogScript script({[](QWidget& dialog) {
      // A card type is chosen first, so only the empty PIN is at fault.
      Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(0);
      Line(dialog, "pin").clear();
      Ok(dialog).click();
      QVERIFY(dialog.isVisible());
      // OK refuses the empty integer and brings back page 2 with focus in the PIN edit.
      QCOMPARE(Pages(dialog).currentIndex(), 2);
      QVERIFY(Line(dialog, "pin").hasFocus());
      Line(dialog, "pin").setText("7");
      // Index -1 leaves the predefined choice unselected.
      Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(-1);
      // Page 0 is made current, so the return to page 2 comes from the second refusal.
      Pages(dialog).setCurrentIndex(0);
      Ok(dialog).click();
      QVERIFY(dialog.isVisible());
      QCOMPARE(Pages(dialog).currentIndex(), 2);
      // Escape cancels, so EditRecord returns false.
      PressKey(dialog, Qt::Key_Escape);
    }});
    QVERIFY(!EditRecord(nullptr, *base_, id));
    QVERIFY(script.Done());
    // One message for each refusal, in the order they occurred.
    QCOMPARE(Messages(), (std::vector<std::string>{"Invalid field value.", "Please enter value for Card type."}));
    // The cancelled edit left the record as it was.
    QCOMPARE(Text(id, 0), std::string("Mail"));
  }

  void thePlaceholderKeepsThePasswordAndHttpIsStoredEmpty() {
    const TGuid id = AddRecord("Mail", "old-pw");
    // Run once untouched and once with the placeholder typed back in by hand.
    for (const bool retype : {false, true}) {
      TDialogScript script({[retype](QWidget& dialog) {
        QLineEdit& password = Line(dialog, "password");
        // A stored password shows as "****" in password echo mode instead of its text.
        QCOMPARE(password.text(), QStringLiteral("****"));
        QCOMPARE(password.echoMode(), QLineEdit::Password);
        QCOMPARE(Line(dialog, "url").text(), QStringLiteral("http://"));
        QVERIFY(!Child<QToolButton>(dialog, QStringLiteral("urlButton")).isEnabled());
        if (retype) {
          password.clear();
          // Typing "****" counts as the placeholder, not as a new password.
          QTest::keyClicks(&password, "****");
        }
        // A card type must be chosen or OK is refused.
        Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(0);
        Ok(dialog).click();
      }});
      QVERIFY(EditRecord(nullptr, *base_, id));
      QVERIFY(script.Done());
      QCOMPARE(Text(id, 8), std::string("old-pw"));
      QCOMPARE(Text(id, 3), std::string(""));
    }
    // "Show" reveals the stored password in place of the placeholder.
    TDialogScript reveal({[](QWidget& dialog) {
      Child<QCheckBox>(dialog, QStringLiteral("showPassword")).click();
      // With the box checked the real password is shown with normal echo.
      QCOMPARE(Line(dialog, "password").text(), QStringLiteral("old-pw"));
      QCOMPARE(Line(dialog, "password").echoMode(), QLineEdit::Normal);
      PressKey(dialog, Qt::Key_Escape);
    }});
    QVERIFY(!EditRecord(nullptr, *base_, id));
    QVERIFY(reveal.Done());
  }

  void aNewPasswordMovesAPastExpiryForward() {
    {
      // The braces end the TSettingsAccess before ApplySettings runs.
      TSettingsAccess access(true);
      WriteSetting(setting::DefExpTimeEnabled, true);
      WriteSetting(setting::DefExpTime, 30);
    }
    ApplySettings();
    const double today = TodayDate();
    // The expiry date lies 5 days in the past.
    const TGuid id = AddRecord("Mail", "old-pw", today - 5);
    TDialogScript script({[today](QWidget& dialog) {
      Pages(dialog).setCurrentIndex(1);
      // A past expiry shows 0 days.
      QCOMPARE(Child<QSpinBox>(dialog, QStringLiteral("expireOnDays")).value(), 0);
      Pages(dialog).setCurrentIndex(0);
      Line(dialog, "password").clear();
      QTest::keyClicks(&Line(dialog, "password"), "new-pw");
      // Entering a new password sets the days to the default of 30.
      QCOMPARE(Child<QSpinBox>(dialog, QStringLiteral("expireOnDays")).value(), 30);
      Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(0);
      Ok(dialog).click();
      (void)today;
    }});
    QVERIFY(EditRecord(nullptr, *base_, id));
    QVERIFY(script.Done());
    QCOMPARE(Text(id, 8), std::string("new-pw"));
    // The expiry moves from today - 5 to today + 30.
    QCOMPARE(Record(id).Bind()->FieldByNumber(7)->AsDate(), today + 30);
  }

  void filesAreAttachedWithTheirQuestionsAndKeptOnOk() {
    const TGuid id = AddRecord("Mail", "pw1");
    const std::string folder = environment_->Path("in");
    QDir().mkpath(QString::fromStdString(folder));
    // Writes a file into the "in" folder and returns its full path for the file chooser.
    auto write = [&](const std::string& name, const std::string& content) {
      QFile file(QString::fromStdString(folder + "/" + name));
      file.open(QIODevice::WriteOnly);
      file.write(content.data(), static_cast<qint64>(content.size()));
      return folder + "/" + name;
    };
    // The first attach receives two files, the second receives "NOTES.TXT", which differs from
    // "notes.txt" only in case.
    environment_->frontEnd.chosenFileLists.push_back(
        std::vector<std::string>{write("report.pdf", std::string(5000, 'p')), write("notes.txt", "first")});
    environment_->frontEnd.chosenFileLists.push_back(std::vector<std::string>{write("NOTES.TXT", "second")});
    // Yes to the overwrite question.
    environment_->frontEnd.messageAnswers = {kIdYes};
    TDialogScript script({[](QWidget& dialog) {
      QTabWidget& pages = Pages(dialog);
      QCOMPARE(pages.tabText(pages.count() - 1), QStringLiteral("Files"));
      pages.setCurrentIndex(pages.count() - 1);
      auto& files = Child<QTreeWidget>(dialog, QStringLiteral("files"));
      Child<QAction>(dialog, QStringLiteral("attach")).trigger();
      QCOMPARE(files.topLevelItemCount(), 2);
      // The second file matches notes.txt regardless of case, so after the question the count
      // stays at 2.
      Child<QAction>(dialog, QStringLiteral("attach")).trigger();  // asks, then replaces notes.txt
      QCOMPARE(files.topLevelItemCount(), 2);
      // The tab text shows the number of attached files.
      QCOMPARE(pages.tabText(pages.count() - 1), QStringLiteral("Files (2)"));
      files.topLevelItem(0)->setSelected(true);
      QVERIFY(Child<QAction>(dialog, QStringLiteral("extract")).isEnabled());
      QVERIFY(Child<QAction>(dialog, QStringLiteral("properties")).isEnabled());
      test::SaveScreenshot(dialog, QStringLiteral("record_editor_files"));
      Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(0);
      Ok(dialog).click();
    }});
    QVERIFY(EditRecord(nullptr, *base_, id));
    QVERIFY(script.Done());
    // The question names the file already attached, "notes.txt".
    QCOMPARE(Messages(), std::vector<std::string>{"File 'notes.txt' already exists.\n\nOverwrite it?"});
    TPwdPassword& record = Record(id);
    QVERIFY(record.Files);
    QCOMPARE(record.Files->Count(), 2);
    // The entry keeps the name "notes.txt" but has size 6, the length of "second" rather than of
    // "first" (5), so its content was replaced.
    QCOMPARE((*record.Files)[1]->FileName, std::string("notes.txt"));
    QCOMPARE((*record.Files)[1]->Size, 6);
  }

  void theIconPickerChoosesFromTheGrid() {
    const TGuid id = AddRecord("Mail", "pw1");
    TDialogScript script({[](QWidget& dialog) {
                            // The icon button opens the image grid as a second window.
                            Child<QToolButton>(dialog, QStringLiteral("icon")).click();
                          },
                          [](QWidget& select) {
                            auto& images = Child<QListWidget>(select, QStringLiteral("images"));
                            // The grid offers 23 images.
                            QCOMPARE(images.count(), 23);
                            test::SaveScreenshot(select, QStringLiteral("select_image"));
                            // Emitting itemClicked for item 7 picks it and closes the grid.
                            images.itemClicked(images.item(7));
                          },
                          // Back in the editor once the grid has closed.
                          [](QWidget& dialog) {
                            Child<QComboBox>(dialog, QStringLiteral("cardType")).setCurrentIndex(0);
                            Ok(dialog).click();
                          }});
    QVERIFY(EditRecord(nullptr, *base_, id));
    QVERIFY(script.Done());
    // The picked index is stored on the record.
    QCOMPARE(Record(id).IconIndex, 7);
  }

  void aRefusedViewPasswordLoggingLeavesThePasswordHidden() {
    const TGuid id = AddRecord("Mail", "secret");
    // With action logging switched on, revealing the password first needs the view to be logged.
    base_->LogActions = 1;
    // Answering cancel to the logging question refuses the view.
    environment_->frontEnd.messageAnswers = {kIdCancel};  // the logging cannot be done
    TDialogScript script({[](QWidget& dialog) {
      Child<QCheckBox>(dialog, QStringLiteral("showPassword")).click();
      // The box unchecks itself and the placeholder stays hidden.
      QVERIFY(!Child<QCheckBox>(dialog, QStringLiteral("showPassword")).isChecked());
      QCOMPARE(Line(dialog, "password").text(), QStringLiteral("****"));
      QCOMPARE(Line(dialog, "password").echoMode(), QLineEdit::Password);
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }});
    QVERIFY(!EditRecord(nullptr, *base_, id));
    QVERIFY(script.Done());
    // The logging question was the only message.
    QCOMPARE(environment_->frontEnd.messages.size(), std::size_t{1});
  }

  void closingEveryDialogConfirmsTheEditorAndARecordMadeFromFilesIsNamedAfterThem() {
    const std::string path = environment_->Path("scan.pdf");
    // A small file to make the new record from.
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("pdf");
    file.close();
    // With no predefined values and a regular kind, Card type no longer blocks OK.
    base_->Structure->FieldByName("Card type")->PredefinedValues = "";  // nothing to choose: no check
    base_->Structure->FieldByName("Card type")->Kind = kKindRegular;
    TDialogScript script({[](QWidget& dialog) {
      QCOMPARE(Line(dialog, "title").text(), QStringLiteral("scan.pdf"));
      // Closing every modal dialog makes the editor commit its record.
      CloseModalDialogs();
    }});
    // The file path list makes a record with that file attached.
    const std::optional<TGuid> id = NewRecord(nullptr, *base_, base_->Guid, {}, {path});
    QVERIFY(script.Done());
    QVERIFY(id.has_value());
    // The title comes from the file name, and the file is attached.
    QCOMPARE(Text(*id, 0), std::string("scan.pdf"));
    QCOMPARE(Record(*id).Files->Count(), 1);
  }

  void oneSectionShowsEveryFieldOnOnePageInADarkPalette() {
    // Category 0 for every field puts all of them on one page.
    for (int i = 0; i < base_->Structure->Count(); ++i) (*base_->Structure)[i]->Category = 0;
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, Qt::white);
    QApplication::setPalette(dark);
    TDialogScript script({[](QWidget& dialog) {
      // One page for all fields plus "Files".
      QCOMPARE(Pages(dialog).count(), 2);  // the one page and "Files"
      QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("pin")));
      QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("title")));
      test::SaveScreenshot(dialog, QStringLiteral("record_editor_dark_single_page"));
      PressKey(dialog, Qt::Key_Escape);
    }});
    // Escape cancels, so NewRecord returns no id.
    QVERIFY(!NewRecord(nullptr, *base_, base_->Guid, "@title@=Cloned"));
    // The palette is restored before QVERIFY can return early, so a failed check doesn't leave it
    // dark for later tests.
    QApplication::setPalette(light);
    QVERIFY(script.Done());
  }
};

}  // namespace
}  // namespace corvane

// QTEST_MAIN creates the QApplication and runs the private slots of RecordEditorTest.
QTEST_MAIN(corvane::RecordEditorTest)
#include "record_editor_test.moc"
