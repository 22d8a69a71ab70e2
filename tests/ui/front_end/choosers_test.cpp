// The file and folder choosers and the restore question of the window: the
// filters as the file dialog shows them, several files chosen at once, a
// cancelled chooser, and the restore question's choices.

#include <QApplication>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "app/front_end/choosers.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "ui/front_end/file_choosers.h"
#include "ui/front_end/qt_front_end.h"

namespace corvane {
namespace {

using test::Child;
using test::PressKey;
using test::TDialogScript;

class ChoosersTest : public QObject {
  Q_OBJECT

 private:
  // frontEnd_ is declared before installed_, so members are destroyed in reverse order and the
  // installation is undone before the front end itself goes away.
  TQtFrontEnd frontEnd_;
  std::optional<TFrontEndInstallation> installed_;

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The front end is installed once for all test functions, after the style is set. The optional
    // defers construction until then.
    installed_.emplace(frontEnd_);
  }

  void filtersBecomeTheDialogsNameFilters() {
    // The text alternates descriptions and patterns. The trailing "Dangling" has no pattern, so it
    // is dropped. ";" becomes a space, as in "Images|*.ico;*.bmp" → "Images (*.ico *.bmp)". "*.*"
    // becomes "*". A description that already shows its pattern is not given it twice.
    const std::vector<TFileFilter> filters =
        ParseFileFilter("Backup files (*.cvb)|*.cvb|Images|*.ico;*.bmp|All files (*.*)|*.*|Dangling");
    QCOMPARE(NameFilters(filters), (QStringList{QStringLiteral("Backup files (*.cvb)"),
                                                QStringLiteral("Images (*.ico *.bmp)"),
                                                QStringLiteral("All files (*)")}));
  }

  void severalFilesAreChosenAtOnce() {
    QTemporaryDir folder;
    for (const char* name : {"a.txt", "b.txt"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      // Each file is created empty; QFile closes it when it goes out of scope at the end of the
      // loop body.
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString title;
    QFileDialog::FileMode mode{};
    TDialogScript script({[&](QWidget& widget) {
      auto& dialog = static_cast<QFileDialog&>(widget);
      title = dialog.windowTitle();
      mode = dialog.fileMode();
      // Typed as a person types several names into the name box.
      Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit")).setText(QStringLiteral("\"a.txt\" \"b.txt\""));
      // Calls the dialog's own accept slot, so it parses the quoted names itself rather than the
      // test handing it a list.
      QMetaObject::invokeMethod(&dialog, "accept");
    }});
    // The optional is empty when the chooser is cancelled, so a value here means the files were
    // accepted.
    const std::optional<std::vector<std::string>> files =
        AskFilesToOpen("Attach files", "All files (*.*)|*.*", folder.path().toStdString());
    QVERIFY(files);
    QCOMPARE(title, QStringLiteral("Attach files"));
    QCOMPARE(mode, QFileDialog::ExistingFiles);
    // The order of the chosen names is not part of the check, so both lists are compared sorted.
    std::vector<std::string> sorted = *files;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, (std::vector<std::string>{folder.filePath("a.txt").toStdString(),
                                               folder.filePath("b.txt").toStdString()}));
  }

  void aCancelledChooserGivesNothing() {
    TDialogScript script({[](QWidget& dialog) { PressKey(dialog, Qt::Key_Escape); }});
    // Escape cancels the chooser, which shows as an empty optional.
    QVERIFY(!AskFolder("Choose folder:", {}));
    QVERIFY(script.Done());
  }

  void theRestoreQuestionStartsWithOverExisting_data() {
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("choice");
    // An empty click means Enter is pressed at once, which accepts the preselected "over existing"
    // choice.
    QTest::newRow("over existing") << "" << int(TRestoreChoice::OverExisting);
    QTest::newRow("as new") << "restoreBackupAsNewDatabase" << int(TRestoreChoice::AsNew);
    QTest::newRow("cancel") << "cancel" << int(TRestoreChoice::Cancel);
  }
  void theRestoreQuestionStartsWithOverExisting() {
    QFETCH(QString, click);
    QFETCH(int, choice);
    bool overExistingAtStart = false;
    TDialogScript script({[&](QWidget& dialog) {
      overExistingAtStart =
          Child<QRadioButton>(dialog, QStringLiteral("restoreBackupOverExistingDatabase")).isChecked();
      test::SaveScreenshot(dialog, QStringLiteral("restore_question"));
      if (click.isEmpty()) {
        PressKey(dialog, Qt::Key_Return);
      } else {
        QTest::mouseClick(&Child<QAbstractButton>(dialog, click), Qt::LeftButton);
        // Clicking a radio button leaves the question open, so Return confirms it. Clicking Cancel
        // closes the dialog and needs no Return.
        if (dialog.isVisible()) PressKey(dialog, Qt::Key_Return);
      }
    }});
    const TRestoreChoice answer = AskRestore(
        "You are about to restore database 'Home' from backup.\rBut database with the same name is exists.",
        "12/11/2026 10:15", "12/12/2026 18:40");
    // The over-existing choice was checked on opening in every row, whatever was clicked
    // afterwards.
    QVERIFY(overExistingAtStart);
    QCOMPARE(int(answer), choice);
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::ChoosersTest)
#include "choosers_test.moc"
