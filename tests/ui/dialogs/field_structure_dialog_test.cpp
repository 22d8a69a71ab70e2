// "Customize fields" on real widgets: a field moved across a section
// boundary, deleting the last and a middle section, the type-change
// question, predefined values with a blank line, a blank section name, the
// program's own fields, and a commit into a real database.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "app/field_structure/edit.h"
#include "app/field_structure/field_properties.h"
#include "app/field_structure/messages.h"
#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/session/open.h"
#include "engine/base.h"
#include "engine/fields.h"
#include "engine/messages.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/dialogs/field_structure/field_structure_dialog.h"
#include "ui/front_end/modal_dialogs.h"

namespace corvane {
namespace {

using test::Child;
using test::TDialogScript;

// The fields and sections pages use the same button names ("up", "delete"), so the page is found
// first and the button is looked up inside it.
QPushButton& Button(QWidget& dialog, const QString& page, const char* name) {
  return Child<QPushButton>(*dialog.findChild<QWidget*>(page), QLatin1StringView(name));
}
// Fields lists one row per field, in order. Column 0 holds the name and column 2 the section.
QPushButton& Ok(QWidget& dialog) { return Child<QPushButton>(dialog, QStringLiteral("ok")); }
QTreeWidget& Fields(QWidget& dialog) { return Child<QTreeWidget>(dialog, QStringLiteral("fieldsList")); }
QListWidget& Sections(QWidget& dialog) { return Child<QListWidget>(dialog, QStringLiteral("sectionsList")); }
const QString kFieldsPage = QStringLiteral("fieldsPage");
const QString kSectionsPage = QStringLiteral("sectionsPage");

// The kind goes into subtype. The section is an index into TFieldStructureEdit::sections.
TPwdFieldRec Rec(const char* name, std::uint8_t type, std::uint8_t section, std::int32_t id, std::int32_t order,
                 std::uint8_t kind = kKindRegular) {
  TPwdFieldRec rec;
  rec.name = name;
  rec.fieldType = type;
  rec.subtype = kind;
  rec.identifier = id;
  rec.order = order;
  rec.section = section;
  return rec;
}

// Three sections with two fields each; the last is the program's "Created".
TFieldStructureEdit Structure() {
  TFieldStructureEdit edit;
  // The section indexes 0, 1 and 2 name these three. Order runs 0 to 5, the same as the list's
  // rows.
  edit.sections = {"General", "Web", "Notes"};
  edit.fields = {Rec("Title", kFieldString, 0, 1, 0),   Rec("User", kFieldString, 0, 2, 1),
                 Rec("URL", kFieldString, 1, 3, 2),     Rec("Age", kFieldInteger, 1, 4, 3),
                 Rec("Price", kFieldFloat, 2, 5, 4),    Rec("Created", kFieldDate, 2, 6, 5, kKindCreated)};
  return edit;
}

// Reads one column of every top-level row, top to bottom, so a whole list is compared in one
// QCOMPARE.
QStringList Column(QTreeWidget& list, int column) {
  QStringList cells;
  for (int row = 0; row < list.topLevelItemCount(); ++row) cells << list.topLevelItem(row)->text(column);
  return cells;
}

// Most tests build the dialogs on an edit from Structure() and never touch a database. The queued
// message answers in env decide each question.
class FieldStructureDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TWindowTestEnvironment> env;

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void init() { env = std::make_unique<test::TWindowTestEnvironment>(); }
  void cleanup() { env.reset(); }

  // Up is off on the first row. Created, at row 5, can neither be deleted nor moved down. URL, the
  // first field of Web, moved up goes above User and becomes a General field, not a swap of
  // sections; the selection follows it to row 1.
  void aFieldMovedUpAcrossASectionBoundaryJoinsThatSection() {
    TFieldStructureDialog dialog(Structure(), nullptr);
    QTreeWidget& fields = Fields(dialog);
    QVERIFY(!Button(dialog, kFieldsPage, "up").isEnabled());
    fields.setCurrentItem(fields.topLevelItem(5));
    QVERIFY(!Button(dialog, kFieldsPage, "delete").isEnabled());  // the program's own field
    QVERIFY(!Button(dialog, kFieldsPage, "down").isEnabled());
    fields.setCurrentItem(fields.topLevelItem(2));  // URL, first of "Web"
    Button(dialog, kFieldsPage, "up").click();
    QCOMPARE(Column(fields, 0), (QStringList{"Title", "URL", "User", "Age", "Price", "Created"}));
    QCOMPARE(Column(fields, 2), (QStringList{"General", "General", "General", "Web", "Notes", "Notes"}));
    QCOMPARE(fields.indexOfTopLevelItem(fields.currentItem()), 1);
    test::SaveScreenshot(dialog, QStringLiteral("customize_fields_fieldsPage"));
  }

  // A field still marked kNewFieldId is removed without a question, and row 2 then holds URL. URL
  // exists in the structure, so deleting it asks, and the queued No keeps all six rows.
  void onlyAFieldOfTheStructureAsksBeforeItIsDeleted() {
    TFieldStructureEdit edit = Structure();
    edit.fields.insert(edit.fields.begin() + 2, Rec("Added", kFieldString, 0, kNewFieldId, 2));
    env->frontEnd.messageAnswers = {kIdNo};
    TFieldStructureDialog dialog(std::move(edit), nullptr);
    QTreeWidget& fields = Fields(dialog);
    fields.setCurrentItem(fields.topLevelItem(2));
    Button(dialog, kFieldsPage, "delete").click();  // added here: gone at once
    QVERIFY(env->frontEnd.messages.empty());
    QCOMPARE(Column(fields, 0).size(), 6);
    QCOMPARE(fields.indexOfTopLevelItem(fields.currentItem()), 2);
    Button(dialog, kFieldsPage, "delete").click();  // URL, of the structure: asked, No keeps it
    QCOMPARE(env->frontEnd.messages.size(), std::size_t{1});
    QCOMPARE(env->frontEnd.messages[0].text.substr(0, 30), std::string("All data stored in field 'URL'"));
    QCOMPARE(Column(fields, 0).size(), 6);
  }

  // Both questions are answered Yes. Deleting Notes, the last section, moves its two fields to
  // Web, and Web becomes current. Deleting General, the first, moves its fields to the next
  // section, so all six end in Web. The first message names Notes.
  void deletingTheLastAndAMiddleSectionPassesTheirFieldsOn() {
    env->frontEnd.messageAnswers = {kIdYes, kIdYes};
    TFieldStructureDialog dialog(Structure(), nullptr);
    Child<QTabWidget>(dialog, QStringLiteral("pages")).setCurrentIndex(1);
    test::SaveScreenshot(dialog, QStringLiteral("customize_fields_sectionsPage"));
    QListWidget& sections = Sections(dialog);
    sections.setCurrentRow(2);
    Button(dialog, kSectionsPage, "delete").click();  // the last: to the previous
    QCOMPARE(sections.count(), 2);
    QCOMPARE(sections.currentRow(), 1);
    QCOMPARE(Column(Fields(dialog), 2), (QStringList{"General", "General", "Web", "Web", "Web", "Web"}));
    sections.setCurrentRow(0);
    Button(dialog, kSectionsPage, "delete").click();  // a middle one: to the next
    QCOMPARE(Column(Fields(dialog), 2), (QStringList(6, QStringLiteral("Web"))));
    QCOMPARE(env->frontEnd.messages.size(), std::size_t{2});
    QCOMPARE(env->frontEnd.messages[0].text, FormatMessage(sfieldsdeletesection, "Notes"));
  }

  // Row 4 is Price (Float) and row 3 is Age (Integer). Only Float to Integer asks. When it asks,
  // the queued No puts the old type back.
  void theTypeChangeAsksOnlyWhereDataMayBeLost() {
    struct TCase {
      int row;            // in Structure()
      const char* to;     // the type chosen
      bool asks;
    };
    for (const TCase& c : {TCase{4, "Integer", true}, TCase{3, "Float", false}, TCase{4, "String", false}}) {
      // Cleared and re-queued for each case, so the count checks only that case's question.
      env->frontEnd.messages.clear();
      env->frontEnd.messageAnswers = {kIdNo};
      const TFieldStructureEdit edit = Structure();
      TFieldPropertiesDialog dialog(edit.fields[c.row], edit.sections, false, nullptr);
      QComboBox& type = Child<QComboBox>(dialog, QStringLiteral("fieldType"));
      const int index = type.findText(QLatin1StringView(c.to));
      type.setCurrentIndex(index);
      // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the
      // signal is emitted by hand to reach the dialog's handler.
      emit type.activated(index);
      QCOMPARE(env->frontEnd.messages.size(), std::size_t{c.asks ? 1u : 0u});
      // No puts the type back.
      QCOMPARE(type.currentText(), c.asks ? QString::fromStdString(std::string(FieldTypeName(edit.fields[c.row].fieldType)))
                                          : QLatin1StringView(c.to));
    }
  }

  // Field 1 (User) is made predefined, which enables the values button. A line of spaces between A
  // and B is dropped, and the rest are stored joined by CR LF. The default "c" is refused with
  // focus back on it; "b" is accepted.
  void predefinedValuesWithABlankLineKeepTheOthers() {
    TFieldStructureEdit edit = Structure();
    TDialogScript script({
        [](QWidget& field) {
          Child<QComboBox>(field, QStringLiteral("fieldOption")).setCurrentIndex(kKindPredefined);
          QPushButton& values = Child<QPushButton>(field, QStringLiteral("predefinedValues"));
          QVERIFY(values.isEnabled());
          values.click();
        },
        [](QWidget& values) {
          QCOMPARE(values.windowTitle(), QStringLiteral("User values"));
          Child<QPlainTextEdit>(values, QStringLiteral("values")).setPlainText(QStringLiteral("A\n   \nB"));
          test::SaveScreenshot(values, QStringLiteral("field_values"));
          Child<QPushButton>(values, QStringLiteral("ok")).click();
        },
        [](QWidget& field) {
          QLineEdit& defaultValue = Child<QLineEdit>(field, QStringLiteral("defaultValue"));
          defaultValue.setText(QStringLiteral("c"));
          Ok(field).click();
          QVERIFY(field.isVisible());  // not one of the values
          QCOMPARE(field.focusWidget(), &defaultValue);
          defaultValue.setText(QStringLiteral("b"));
          test::SaveScreenshot(field, QStringLiteral("field_properties"));
          Ok(field).click();
        },
    });
    TFieldPropertiesDialog dialog(edit.fields[1], edit.sections, false, nullptr);
    QCOMPARE(RunModal(dialog), int(QDialog::Accepted));
    QCOMPARE(script.Handled(), std::size_t{3});
    QCOMPARE(env->frontEnd.messages.back().text, std::string("Invalid field value."));
    QCOMPARE(dialog.Rec().values, std::string("A\r\nB"));
    QCOMPARE(dialog.Rec().subtype, kKindPredefined);
  }

  // Created, the program's own field, keeps its type and description fixed. A section name of
  // spaces is refused: accept() leaves the result unaccepted and shows the enter-a-name message.
  void theProgramsOwnFieldsAndBlankSectionNames() {
    const TFieldStructureEdit edit = Structure();
    TFieldPropertiesDialog created(edit.fields[5], edit.sections, false, nullptr);
    QVERIFY(!Child<QComboBox>(created, QStringLiteral("fieldType")).isEnabled());
    QVERIFY(Child<QLineEdit>(created, QStringLiteral("description")).isReadOnly());
    QVERIFY(Child<QLineEdit>(created, QStringLiteral("description")).text().startsWith(QStringLiteral("Predefined field: ")));

    TSectionDialog section("Web", false, nullptr);
    Child<QLineEdit>(section, QStringLiteral("sectionName")).setText(QStringLiteral("   "));
    test::SaveScreenshot(section, QStringLiteral("section_properties"));
    section.accept();
    QVERIFY(section.result() != QDialog::Accepted);
    QCOMPARE(env->frontEnd.messages.back().text, std::string(sfieldsentersectionname));
  }

  // Uses a real database opened with the test password. A field named PIN is added through the New
  // field window and the structure is committed on OK. Reading it back must show PIN, and Modified
  // must be clear.
  void aNewFieldIsCommittedToTheDatabase() {
    env->MakeDatabase("CVBase1.dat", "Home", 2);
    RefreshDatabases(true, false);
    TPwdBase* base = FindKnownDatabase(env->DatabaseFolder() + "/CVBase1.dat");
    QVERIFY(base);
    const TSecretText password(test::kDatabasePassword);
    TOpenOptions options;
    options.password = &password;
    QVERIFY(OpenDatabase(*base, options));
    TDialogScript script({
        [](QWidget& dialog) { Button(dialog, kFieldsPage, "add").click(); },
        [](QWidget& field) {
          QCOMPARE(field.windowTitle(), QStringLiteral("New field"));
          Child<QLineEdit>(field, QStringLiteral("fieldName")).setText(QStringLiteral("PIN"));
          Ok(field).click();
        },
        [](QWidget& dialog) {
          QVERIFY(Column(Fields(dialog), 0).contains(QStringLiteral("PIN")));
          Ok(dialog).click();
        },
    });
    QVERIFY(RunFieldStructureEditor(nullptr, *base, base->Guid));
    const TFieldStructureEdit saved = ReadFieldStructureEdit(*base);
    QVERIFY(std::any_of(saved.fields.begin(), saved.fields.end(), [](const TPwdFieldRec& rec) { return rec.name == "PIN"; }));
    QVERIFY(!base->Modified);  // saved
  }
};

}  // namespace
}  // namespace corvane

// QTEST_MAIN creates the QApplication that the dialogs need.
QTEST_MAIN(corvane::FieldStructureDialogTest)
#include "field_structure_dialog_test.moc"
