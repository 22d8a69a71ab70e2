// The message box of the window: button sets, the default button, Escape,
// "Details >", the check box, line breaks, the modal phase and the arrow
// cursor over a busy phase, and closing every open dialog at once.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/session/modal.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/front_end/qt_front_end.h"

namespace corvane {
namespace {

using test::Child;
using test::PressKey;
using test::TDialogScript;

// The captions of the box's push buttons, left to right.
QStringList ButtonCaptions(QWidget& box) {
  // findChildren order follows creation, not layout, so sorting by x gives the captions left to
  // right.
  QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  QStringList captions;
  for (QPushButton* button : buttons) captions << button->text();
  return captions;
}

// Gives the caption of the first default button found, or an empty string when none is default.
QString DefaultCaption(QWidget& box) {
  for (QPushButton* button : box.findChildren<QPushButton*>())
    if (button->isDefault()) return button->text();
  return {};
}

// Used only for the dark screenshot. Text colours are light against dark backgrounds so the box
// stays readable.
QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 48));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(60, 60, 64));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Highlight, QColor(38, 110, 190));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

class MessageBoxTest : public QObject {
  Q_OBJECT

 private:
  TQtFrontEnd frontEnd_;
  // Installed in initTestCase and, being declared after frontEnd_, destroyed before it.
  std::optional<TFrontEndInstallation> installed_;

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installed_.emplace(frontEnd_);
  }

  // Each flags value combines a button set with an optional default-button number, icon or Help.
  // For example, kMbOkCancel | kMbDefButton2 makes Cancel the default, so Enter returns kIdCancel.
  // Help is placed leftmost. kMbDefButton3 with only two buttons falls back to the first.
  void buttonSetsShowTheirButtonsAndEnterPressesTheDefault_data() {
    QTest::addColumn<uint>("flags");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<int>("enterResult");
    QTest::newRow("ok") << uint(kMbOk) << QStringList{"OK"} << "OK" << kIdOk;
    QTest::newRow("ok cancel, second default") << uint(kMbOkCancel | kMbDefButton2) << QStringList{"OK", "Cancel"}
                                               << "Cancel" << kIdCancel;
    QTest::newRow("abort retry ignore") << uint(kMbAbortRetryIgnore | kMbDefButton3)
                                        << QStringList{"Abort", "Retry", "Ignore"} << "Ignore" << kIdIgnore;
    QTest::newRow("yes no cancel") << uint(kMbYesNoCancel | kMbIconQuestion) << QStringList{"Yes", "No", "Cancel"}
                                   << "Yes" << kIdYes;
    QTest::newRow("yes no, second default") << uint(kMbYesNo | kMbDefButton2) << QStringList{"Yes", "No"} << "No"
                                            << kIdNo;
    QTest::newRow("retry cancel") << uint(kMbRetryCancel) << QStringList{"Retry", "Cancel"} << "Retry" << kIdRetry;
    QTest::newRow("help at the left") << uint(kMbOk | kMbHelp) << QStringList{"Help", "OK"} << "OK" << kIdOk;
    QTest::newRow("default past the end is the first") << uint(kMbYesNo | kMbDefButton3) << QStringList{"Yes", "No"}
                                                       << "Yes" << kIdYes;
  }
  void buttonSetsShowTheirButtonsAndEnterPressesTheDefault() {
    QFETCH(uint, flags);
    QFETCH(QStringList, captions);
    QFETCH(QString, defaultCaption);
    QFETCH(int, enterResult);
    QStringList shown;
    QString shownDefault;
    TDialogScript script({[&](QWidget& box) {
      // The captions are captured inside the action because the box is gone once MsgBox returns.
      shown = ButtonCaptions(box);
      shownDefault = DefaultCaption(box);
      PressKey(box, Qt::Key_Return);
    }});
    QCOMPARE(MsgBox("Go on?", flags), enterResult);
    QVERIFY(script.Done());
    QCOMPARE(shown, captions);
    QCOMPARE(shownDefault, defaultCaption);
  }

  // Escape gives kIdCancel where a Cancel button exists, and the button's id where there is only
  // one. Otherwise the box stays open, and the action's fallback click supplies the result: "No"
  // for yes/no, "Abort" for abort/retry/ignore.
  void escapeAnswersCancelOrTheOnlyButtonElseNothing_data() {
    QTest::addColumn<uint>("flags");
    QTest::addColumn<int>("result");
    QTest::newRow("ok cancel") << uint(kMbOkCancel) << kIdCancel;
    QTest::newRow("yes no cancel") << uint(kMbYesNoCancel) << kIdCancel;
    QTest::newRow("only ok") << uint(kMbOk) << kIdOk;
    // Without Cancel, Escape leaves the question open; "No" answers it here.
    QTest::newRow("yes no") << uint(kMbYesNo) << kIdNo;
    QTest::newRow("abort retry ignore") << uint(kMbAbortRetryIgnore) << kIdAbort;
  }
  void escapeAnswersCancelOrTheOnlyButtonElseNothing() {
    QFETCH(uint, flags);
    QFETCH(int, result);
    TDialogScript script({[](QWidget& box) {
      PressKey(box, Qt::Key_Escape);
      // If Escape closed the box, there is nothing left to click.
      if (!box.isVisible()) return;
      QPushButton* fallback = box.findChild<QPushButton*>(QStringLiteral("no"));
      if (!fallback) fallback = box.findChild<QPushButton*>(QStringLiteral("abort"));
      fallback->click();
    }});
    QCOMPARE(MsgBox("Go on?", flags), result);
  }

  void customButtonsDetailsAndCheckBox() {
    // OR-ing kMsgDefaultButton into 11 makes "Keep both" the default. The result 11 + kMsgChecked
    // shows that the flag is stripped from the returned id and that a checked box adds
    // kMsgChecked.
    const TMsgButton buttons[] = {{"Replace", 10}, {"Keep both", 11 | kMsgDefaultButton}, {"Skip", 12}};
    bool detailsHiddenAtFirst = false;
    bool detailsShownAfterClick = false;
    QString toggledCaption;
    QString details;
    TDialogScript script({[&](QWidget& box) {
      auto& toggle = Child<QPushButton>(box, QStringLiteral("details"));
      auto& text = Child<QPlainTextEdit>(box, QStringLiteral("detailsText"));
      // The details text stays hidden until the toggle is clicked, and the toggle's caption then
      // turns to "Details <".
      detailsHiddenAtFirst = text.isHidden();
      toggle.click();
      detailsShownAfterClick = !text.isHidden();
      toggledCaption = toggle.text();
      details = text.toPlainText();
      test::SaveScreenshot(box, QStringLiteral("message_box_custom_details"));
      Child<QCheckBox>(box, QStringLiteral("doThisForAllFiles")).setChecked(true);
      PressKey(box, Qt::Key_Return);
    }});
    // The "\r" in the details argument arrives as "\n" in the text field.
    const int result = CustomMsgBox("The file 'a.txt' exists.", "Attach files", "First line\rSecond line",
                                    "Do this for all files", buttons, TMsgIcon::Question);
    QCOMPARE(result, 11 + kMsgChecked);
    QVERIFY(detailsHiddenAtFirst);
    QVERIFY(detailsShownAfterClick);
    QCOMPARE(toggledCaption, QStringLiteral("Details <"));
    QCOMPARE(details, QStringLiteral("First line\nSecond line"));
  }

  void anUncheckedCheckBoxAddsNothing() {
    const TMsgButton buttons[] = {{"Go", 20}};
    TDialogScript script({[](QWidget& box) { Child<QPushButton>(box, QStringLiteral("go")).click(); }});
    // With the check box left unchecked, the result is exactly the clicked button's id, 20.
    QCOMPARE(CustomMsgBox("Text", "Title", "", "Remember", buttons, TMsgIcon::None), 20);
  }

  void everyKindOfLineBreakShowsTheSame() {
    QStringList texts;
    auto readText = [&](QWidget& box) {
      texts << Child<QLabel>(box, QStringLiteral("text")).text();
      PressKey(box, Qt::Key_Return);
    };
    // One action per box, used in the order the three boxes open.
    TDialogScript script({readText, readText, readText});
    // "\r", "\n" and "\r\n" each become one "\n" in the label.
    for (const char* text : {"one\rtwo", "one\ntwo", "one\r\ntwo"}) MsgBox(text, kMbOk);
    QCOMPARE(texts, QStringList(3, QStringLiteral("one\ntwo")));
  }

  // With no title given, the icon chooses it: a warning icon gives "Warning".
  void theTitleFollowsTheIconAndABoxRunsInAModalPhase() {
    QString title;
    int modalCount = -1;
    TDialogScript script({[&](QWidget& box) {
      title = box.windowTitle();
      // While the box is shown, the modal count is 1. It is back to 0 once MsgBox returns.
      modalCount = ModalCount();
      PressKey(box, Qt::Key_Return);
    }});
    MsgBox("Not found.", kMbIconWarning);
    QCOMPARE(title, QStringLiteral("Warning"));
    QCOMPARE(modalCount, 1);
    QCOMPARE(ModalCount(), 0);
  }

  void theBusyCursorNestsAndGivesWayToABox() {
    QVERIFY(!QApplication::overrideCursor());
    // Busy phases nest: two BusyBegin calls need two BusyEnd calls before the wait cursor goes.
    BusyBegin();
    BusyBegin();
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    bool arrowUnderBox = false;
    TDialogScript script({[&](QWidget& box) {
      arrowUnderBox = !QApplication::overrideCursor();
      PressKey(box, Qt::Key_Return);
    }});
    MsgBox("Saved.", kMbIconInformation);
    // The box removes the override cursor while it is up and puts the wait cursor back afterwards.
    QVERIFY(arrowUnderBox);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    BusyEnd();
    QVERIFY(QApplication::overrideCursor());
    BusyEnd();
    QVERIFY(!QApplication::overrideCursor());
    BusyEnd();  // one too many changes nothing
    QVERIFY(!QApplication::overrideCursor());
  }

  void closingEveryDialogClosesNestedBoxesAsCancelled() {
    int inner = -1;
    int innerOpen = 0;
    // The first action runs for the outer box and opens the inner one from inside it. The second
    // action runs for that inner box while both are open.
    TDialogScript script({[&](QWidget&) {
                            // From inside the first box, a second one asks something.
                            inner = MsgBox("Replace it?", kMbYesNo);
                          },
                          [&](QWidget&) {
                            innerOpen = OpenModalDialogCount();
                            // Closing every modal dialog answers each box as cancelled. The outer
                            // box has Cancel and returns kIdCancel.
                            frontEnd_.CloseModalDialogs();
                          }});
    const int outer = MsgBox("Save changes?", kMbYesNoCancel);
    QCOMPARE(innerOpen, 2);
    QCOMPARE(outer, kIdCancel);
    QCOMPARE(inner, kIdYes);  // no Cancel: the default button answers
    // After the forced close, no dialog is left open and no modal phase is left counted.
    QCOMPARE(OpenModalDialogCount(), 0);
    QCOMPARE(ModalCount(), 0);
  }

  void screenshots() {
    TDialogScript script({[](QWidget& box) {
                            test::SaveScreenshot(box, QStringLiteral("message_box_error"));
                            PressKey(box, Qt::Key_Return);
                          },
                          [](QWidget& box) {
                            test::SaveScreenshot(box, QStringLiteral("message_box_question_dark"));
                            PressKey(box, Qt::Key_Return);
                          }});
    MsgBox("The password is incorrect.", kMbIconError);
    // The light palette is saved and put back after the dark screenshot, so later boxes are drawn
    // normally.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    // "\r\r" makes an empty line between the two sentences.
    MsgBox("Database 'Home' was modified.\r\rDo you want to save changes?", kMbYesNoCancel | kMbIconQuestion);
    QApplication::setPalette(light);
    QVERIFY(script.Done());
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::MessageBoxTest)
#include "message_box_test.moc"
