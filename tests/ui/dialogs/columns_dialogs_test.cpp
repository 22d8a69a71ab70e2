// "Setup columns" and "Column properties", driven by keys and clicks: the
// buttons enabled where a move is possible, moving rows, OK refused while no
// column is visible, Enter in the list opening the properties, widths in
// characters, and Cancel keeping everything.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include "engine/fields.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "ui/dialogs/columns_dialog.h"
#include "ui/front_end/qt_front_end.h"

namespace corvane {
namespace {

using test::Child;
using test::PressKey;
using test::TDialogScript;

// Only the first value is exercised here: the width test divides 70 pixels by 5 and adds 1 to show
// 15 characters, and stores 10 characters as 5 × 10 = 50 pixels.
constexpr TColumnFontMetrics kMetrics{5, 0};

// Four regular string fields in a fixed order, so the rows the tests touch are 0 Title, 1 User
// name, 2 Password and 3 URL. Each call builds a fresh list, so no test sees another's moves.
TcvColumnsList Columns() {
  TPwdFieldsList fields(nullptr);
  for (const char* name : {"Title", "User name", "Password", "URL"}) fields.AddField(name, kFieldString, kKindRegular);
  fields.RebuildColumnMaps();
  TcvColumnsList columns;
  columns.Build(fields, false);
  return columns;
}

// Reads the captions in column order, so one QCOMPARE checks a whole reordering at once.
QStringList Captions(const TcvColumnsList& columns) {
  QStringList captions;
  for (int i = 0; i < columns.Count(); ++i) captions << QString::fromStdString(columns[i].caption);
  return captions;
}

// The dialog's widgets are found by object name. A renamed widget makes these lookups fail rather
// than the checks.
QListWidget& List(QWidget& dialog) { return Child<QListWidget>(dialog, QStringLiteral("columnsList")); }
QPushButton& Button(QWidget& dialog, const char* name) { return Child<QPushButton>(dialog, QLatin1StringView(name)); }

// Each test runs the modal dialog with a TDialogScript whose steps are given, in turn, the windows
// that open. A step that expects the same dialog again runs only after the message box it opened
// has closed.
class ColumnsDialogsTest : public QObject {
  Q_OBJECT

 private:
  TQtFrontEnd frontEnd_;
  // Held in an optional so the installation is made in initTestCase, once the application exists,
  // and stays in place for every test that follows.
  std::optional<TFrontEndInstallation> installed_;

 private slots:
  void initTestCase() {
    // Fusion does not depend on the desktop's native style, so the widgets and screenshots look
    // the same wherever the tests run.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installed_.emplace(frontEnd_);
  }

  // Trace: row 0 is current, so Up is off and Down is on. Down gives User name, Title, Password,
  // URL and the selection follows to row 1. At row 3 Down is off; Up moves URL above Password.
  void rowsMoveWhereTheyCanAndTheButtonsSaySo() {
    TcvColumnsList columns = Columns();
    TDialogScript script({[](QWidget& dialog) {
      QListWidget& list = List(dialog);
      QCOMPARE(list.currentRow(), 0);
      QVERIFY(!Button(dialog, "up").isEnabled());
      QVERIFY(Button(dialog, "down").isEnabled());
      Button(dialog, "down").click();  // Title below User name
      QCOMPARE(list.currentRow(), 1);
      list.setCurrentRow(3);
      QVERIFY(!Button(dialog, "down").isEnabled());
      QVERIFY(Button(dialog, "up").isEnabled());
      Button(dialog, "up").click();  // URL above Password
      test::SaveScreenshot(dialog, QStringLiteral("setup_columns"));
      Button(dialog, "ok").click();
    }});
    // True means the dialog was accepted and the new order was written back into columns.
    QVERIFY(RunColumnsDialog(columns, true, kMetrics, nullptr));
    QCOMPARE(Captions(columns), (QStringList{"User name", "Title", "URL", "Password"}));
  }

  // All four rows are unchecked and OK is pressed. The message box is read and closed with Return.
  // The third step must find the columns dialog still open; it checks only Password (row 2), so
  // the visible list becomes {2}.
  void okIsRefusedWhileNoColumnIsVisible() {
    TcvColumnsList columns = Columns();
    QString message;
    bool stayedOpen = false;
    TDialogScript script({[](QWidget& dialog) {
                            QListWidget& list = List(dialog);
                            for (int i = 0; i < list.count(); ++i) list.item(i)->setCheckState(Qt::Unchecked);
                            Button(dialog, "ok").click();
                          },
                          [&](QWidget& box) {
                            message = Child<QLabel>(box, QStringLiteral("text")).text();
                            PressKey(box, Qt::Key_Return);
                          },
                          [&](QWidget& dialog) {
                            // The same dialog again, once the message is gone.
                            stayedOpen = dialog.objectName() == QLatin1StringView("setupColumns");
                            List(dialog).item(2)->setCheckState(Qt::Checked);
                            Button(dialog, "ok").click();
                          }});
    QVERIFY(RunColumnsDialog(columns, true, kMetrics, nullptr));
    QCOMPARE(message, QStringLiteral("At least one column must be visible."));
    QVERIFY(stayedOpen);
    QCOMPARE(columns.VisibleColumns(), std::vector<int>{2});
  }

  // Return in the list on row 1 (User name) opens that column's properties. The default width of
  // 70 pixels shows as 15 characters. Setting 10 characters stores 50 pixels and widthChars 10,
  // and the new caption replaces "User name".
  void enterInTheListOpensThePropertiesAndWidthsCountInCharacters() {
    TcvColumnsList columns = Columns();
    QString unit;
    QString shownWidth;
    TDialogScript script({[](QWidget& dialog) {
                            List(dialog).setCurrentRow(1);
                            QTest::keyClick(&List(dialog), Qt::Key_Return);
                          },
                          [&](QWidget& properties) {
                            unit = Child<QLabel>(properties, QStringLiteral("unit")).text();
                            auto& width = Child<QLineEdit>(properties, QStringLiteral("width"));
                            shownWidth = width.text();
                            width.setText(QStringLiteral("10"));
                            auto& caption = Child<QLineEdit>(properties, QStringLiteral("caption"));
                            caption.setText(QStringLiteral("Login"));
                            test::SaveScreenshot(properties, QStringLiteral("column_properties"));
                            // Return accepts the properties window. The third step then accepts
                            // the columns dialog so the changes reach columns.
                            PressKey(properties, Qt::Key_Return);
                          },
                          [](QWidget& dialog) { Button(dialog, "ok").click(); }});
    QVERIFY(RunColumnsDialog(columns, true, kMetrics, nullptr));
    QCOMPARE(unit, QStringLiteral("characters"));
    QCOMPARE(shownWidth, QStringLiteral("15"));  // 70 pixels / 5 + 1
    QCOMPARE(columns[1].width, 50);
    QCOMPARE(columns[1].widthChars, 10);
    QCOMPARE(columns[1].caption, std::string("Login"));
  }

  // With std::nullopt for the metrics the width is shown in pixels as stored (70). With
  // mayEditCaption false the caption field is read-only.
  void withoutMetricsWidthsArePixelsAndCaptionsMayBeReadOnly() {
    TcvColumn column{"Title", "Title", 0, 70, 0, true};
    TColumnPropertiesDialog dialog(column, /*mayEditCaption=*/false, std::nullopt, nullptr);
    QCOMPARE(Child<QLabel>(dialog, QStringLiteral("unit")).text(), QStringLiteral("pixels"));
    QCOMPARE(Child<QLineEdit>(dialog, QStringLiteral("width")).text(), QStringLiteral("70"));
    QVERIFY(Child<QLineEdit>(dialog, QStringLiteral("caption")).isReadOnly());
  }

  // A move and an uncheck are made and then thrown away. Escape makes RunColumnsDialog return
  // false, and columns must equal the copy taken before.
  void cancelKeepsTheColumns() {
    TcvColumnsList columns = Columns();
    const TcvColumnsList before = columns;
    TDialogScript script({[](QWidget& dialog) {
      Button(dialog, "down").click();
      List(dialog).item(0)->setCheckState(Qt::Unchecked);
      PressKey(dialog, Qt::Key_Escape);
    }});
    QVERIFY(!RunColumnsDialog(columns, true, kMetrics, nullptr));
    QVERIFY(columns == before);
  }

  // The dark palette is set on the whole application and the light one is put back at the end, so
  // later widgets get the usual colours. A null screenshot passes only when CORVANE_SCREENSHOTS is
  // unset or empty.
  void darkScreenshot() {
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
    TColumnsDialog dialog(Columns(), true, kMetrics, nullptr);
    QVERIFY(!test::SaveScreenshot(dialog, QStringLiteral("setup_columns_dark")).isNull() ||
            qEnvironmentVariableIsEmpty("CORVANE_SCREENSHOTS"));
    QApplication::setPalette(light);
  }
};

}  // namespace
}  // namespace corvane

// QTEST_MAIN creates a QApplication, which the widgets and the palette changes need.
QTEST_MAIN(corvane::ColumnsDialogsTest)
#include "columns_dialogs_test.moc"
