// The main window on real widgets: start-up on an empty folder, opening a
// database from the tree, the record list and its header, a database that
// fails to open, the splitter's orientation and stored sizes, closing.

#include <QApplication>
#include <QCommandLinkButton>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/settings/keys.h"
#include "app/settings/settings.h"
#include "engine/password.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/main_window/main_window.h"
#include "ui/models/record_list_model.h"

namespace corvane {

// Shows the window at a fixed size over databases made in a fresh environment per test, and checks
// the tree, list, panels, splitter and settings the window produces.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TWindowTestEnvironment> env;

  std::unique_ptr<TMainWindow> ShowWindow(QSize size = {900, 560}) {
    auto window = std::make_unique<TMainWindow>();
    env->frontEnd.window = window.get();
    window->resize(size);
    window->show();
    // Each pass runs one queued step; the splitter's orientation depends on the one before it.
    QCoreApplication::processEvents();  // the start-up step
    QCoreApplication::processEvents();  // the splitter's orientation
    return window;
  }
  static QTreeView* Tree(TMainWindow& window) { return window.findChild<QTreeView*>("databaseTree"); }
  static QTreeView* List(TMainWindow& window) { return window.findChild<QTreeView*>("recordList"); }
  static bool ListShown(TMainWindow& window) {
    return window.findChild<QStackedWidget*>("recordArea")->currentWidget() == List(window);
  }
  // The display text of one list cell, by row and column.
  static QString Cell(TMainWindow& window, int row, int column) {
    QAbstractItemModel* model = List(window)->model();
    return model->data(model->index(row, column)).toString();
  }
  // Expands the database node at `row` with the right password scripted.
  void OpenFromTree(TMainWindow& window, int row) {
    env->frontEnd.passwords.push_back(std::string(test::kDatabasePassword));
    QTreeView* tree = Tree(window);
    tree->expand(tree->model()->index(row, 0));
    QTRY_VERIFY(ListShown(window));
  }

 private slots:
  void init() { env = std::make_unique<test::TWindowTestEnvironment>(); }
  void cleanup() {
    env->frontEnd.window = nullptr;
    env.reset();
  }

  // With no database, the tree is empty and the information panel offers creating and restoring a
  // database, but no opening.
  void anEmptyFolderShowsTheInformationPanelWithItsLinks() {
    auto window = ShowWindow();
    QCOMPARE(window->windowTitle(), QString("Corvane"));
    QCOMPARE(Tree(*window)->model()->rowCount(), 0);
    QVERIFY(!ListShown(*window));
    QCOMPARE(window->findChild<QLabel*>("informationTitle")->text(),
             QString("There are no databases in selected folder."));
    auto* create = window->findChild<QCommandLinkButton*>("createDatabaseLink");
    QVERIFY(create);
    QCOMPARE(create->accessibleName(), QString("Create database"));
    QVERIFY(window->findChild<QCommandLinkButton*>("restoreDatabaseLink"));
    QVERIFY(!window->findChild<QCommandLinkButton*>("openDatabaseLink"));
    test::SaveScreenshot(*window, "information_panel_no_database");
  }

  void aDatabaseOpensWhenItsNodeIsExpanded() {
    env->MakeDatabase("CVBase1.dat", "Work", 0, {"mail", "Banking", "archive"});
    // The second file holds "Home", yet it comes first in the tree.
    env->MakeDatabase("CVBase2.dat", "Home", 300, {"Shopping"});
    auto window = ShowWindow();
    QAbstractItemModel* tree = Tree(*window)->model();
    QCOMPARE(tree->rowCount(), 2);
    QCOMPARE(tree->index(0, 0).data().toString(), QString("Home"));  // sorted by caption
    QCOMPARE(tree->index(1, 0).data().toString(), QString("Work"));
    // The closed database already reports children, so the tree shows an expand arrow before
    // anything is opened.
    QVERIFY(tree->hasChildren(tree->index(0, 0)));
    // A closed database selected: its name and the links that fit it.
    QCOMPARE(window->findChild<QLabel*>("informationTitle")->text(), QString("Home"));
    QVERIFY(window->findChild<QCommandLinkButton*>("openDatabaseLink"));
    test::SaveScreenshot(*window, "information_panel_closed_database");

    OpenFromTree(*window, 0);
    // Exactly one password prompt was used to open the database.
    QCOMPARE(env->frontEnd.passwordPrompts.size(), std::size_t{1});
    QVERIFY(IsDatabaseOpen(*window->CurrentDatabase()));
    const QModelIndex home = tree->index(0, 0);
    QVERIFY(Tree(*window)->isExpanded(home));
    QCOMPARE(tree->rowCount(home), 1);
    QCOMPARE(tree->index(0, 0, home).data().toString(), QString("Shopping"));
    QCOMPARE(List(*window)->model()->rowCount(), 300);
    // The column is looked up by field number, because list columns need not follow field numbers.
    const int description = static_cast<TRecordListModel*>(List(*window)->model())->ColumnOf(4);
    QCOMPARE(Cell(*window, 0, description), QString("First line second line"));  // on one line
    QVERIFY2(window->CurrentRecord() != nullptr, "the first record has the focus");

    // Selecting the folder shows its records.
    Tree(*window)->setCurrentIndex(tree->index(0, 0, home));
    // The folder lists 3 records; selecting the database again lists all 300.
    QCOMPARE(List(*window)->model()->rowCount(), 3);
    Tree(*window)->setCurrentIndex(home);
    QCOMPARE(List(*window)->model()->rowCount(), 300);
    test::SaveScreenshot(*window, "main_window_side_by_side_300_records");

    window->resize(420, 760);
    // The tall, narrow size switches the layout to stacked with a vertical splitter. QTRY waits
    // for the switch, which comes after the resize is processed.
    QTRY_COMPARE(window->Orientation(), TSplitterOrientation::Stacked);
    QCOMPARE(window->findChild<QSplitter*>("splitter")->orientation(), Qt::Vertical);
    test::SaveScreenshot(*window, "main_window_stacked_300_records");
  }

  void theHeaderSortsByItsColumnAndReverses() {
    env->MakeDatabase("CVBase1.dat", "Home", 40);
    auto window = ShowWindow();
    OpenFromTree(*window, 0);
    QTreeView* list = List(*window);
    const int rows = list->model()->rowCount();
    list->setCurrentIndex(list->model()->index(7, 0));
    const TGuid focused = window->CurrentRecord()->Guid;
    // Clicks 5 pixels inside the left edge of section 0, halfway down the header.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionViewportPosition(0) + 5, list->header()->height() / 2));
    QCOMPARE(list->header()->sortIndicatorSection(), 0);
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The first click sorts ascending: of the 40 records, "Record 0001" comes first and "Record
    // 0040" last, and the database stores column 0 as its sort column.
    QCOMPARE(Cell(*window, 0, 0), QString("Record 0001"));
    QCOMPARE(Cell(*window, rows - 1, 0), QString("Record 0040"));
    QCOMPARE(window->CurrentDatabase()->ActiveSortColumn(), 0);
    QCOMPARE(window->CurrentRecord()->Guid, focused);  // the focus stays with its record

    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionViewportPosition(0) + 5, list->header()->height() / 2));
    // A second click on the same section reverses the order.
    QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(Cell(*window, 0, 0), QString("Record 0040"));
  }

  void aRefreshKeepsExpansionAndSelectionByIdentifier() {
    env->MakeDatabase("CVBase1.dat", "Home", 10, {"Mail", "Bank"});
    auto window = ShowWindow();
    OpenFromTree(*window, 0);
    QTreeView* tree = Tree(*window);
    QAbstractItemModel* model = tree->model();
    const QModelIndex home = model->index(0, 0);
    const QModelIndex mail = model->index(1, 0, home);  // "Bank", then "Mail"
    QCOMPARE(mail.data().toString(), QString("Mail"));
    tree->setCurrentIndex(mail);
    QCOMPARE(List(*window)->model()->rowCount(), 3);
    List(*window)->setCurrentIndex(List(*window)->model()->index(2, 0));
    const TGuid focused = window->CurrentRecord()->Guid;

    // The tree is built anew from a rescan.
    window->RefreshAll(true, false);
    QCOMPARE(window->CurrentFolder()->Name, std::string("Mail"));
    QVERIFY(tree->isExpanded(model->index(0, 0)));
    QCOMPARE(window->CurrentRecord()->Guid, focused);

    // A collapsed database stays collapsed.
    tree->setCurrentIndex(model->index(0, 0));
    // The database is collapsed while selected. The refresh must keep it collapsed and leave the
    // database itself as the current folder.
    tree->collapse(model->index(0, 0));
    window->RefreshAll(false, false);
    QVERIFY(!tree->isExpanded(model->index(0, 0)));
    QVERIFY(window->CurrentFolder() == window->CurrentDatabase());
  }

  void aDatabaseThatFailsToOpenLeavesTheTreeUsable() {
    env->MakeDatabase("CVBase1.dat", "Alpha", 2);
    env->MakeDatabase("CVBase2.dat", "Beta", 5);
    auto window = ShowWindow();
    // Three wrong passwords are queued. Expanding the first database uses all three prompts and
    // then shows an error; the tree keeps both rows and the node stays collapsed.
    for (int i = 0; i < 3; ++i) env->frontEnd.passwords.push_back(std::string("wrong"));
    QTreeView* tree = Tree(*window);
    tree->expand(tree->model()->index(0, 0));
    QTRY_COMPARE(env->frontEnd.passwordPrompts.size(), std::size_t{3});
    QVERIFY(!env->frontEnd.messages.empty());
    QCOMPARE(env->frontEnd.messages.back().icon, TMsgIcon::Error);
    QCOMPARE(tree->model()->rowCount(), 2);
    QVERIFY(!ListShown(*window));
    QVERIFY(!tree->isExpanded(tree->model()->index(0, 0)));

    // The other database still opens normally after the failure.
    OpenFromTree(*window, 1);
    QCOMPARE(List(*window)->model()->rowCount(), 5);
  }

  void absurdStoredSplitterSizesAreClampedAndTheSizeIsStoredAgain() {
    {
      TSettingsAccess access(true);
      WriteSetting(setting::SplitterW, 2000000000);
      WriteSetting(setting::SplitterH, -300);
      access.Close();
    }
    auto window = ShowWindow({800, 500});
    auto* splitter = window->findChild<QSplitter*>("splitter");
    // However large or negative the stored sizes, each pane ends up at least 40 pixels, also after
    // the switch to vertical.
    QTRY_VERIFY(splitter->sizes().at(1) >= 40);
    QVERIFY(splitter->sizes().at(0) >= 40);
    window->resize(400, 700);
    QTRY_COMPARE(splitter->orientation(), Qt::Vertical);
    QVERIFY(splitter->sizes().at(0) >= 40);
    // The top pane is set to 150. Destroying the window writes the sizes back, so 150 is read
    // afterwards, and the stored width is below the 800-pixel window.
    splitter->setSizes({150, splitter->height() - 150});
    window.reset();
    TSettingsAccess access(false);
    QCOMPARE(ReadSetting(setting::SplitterH), 150);
    QVERIFY(ReadSetting(setting::SplitterW) < 800);
  }

  void absurdStoredColumnWidthsAreClampedToTheScreen() {
    env->MakeDatabase("CVBase1.dat", "Home", 3);
    auto window = ShowWindow();
    OpenFromTree(*window, 0);
    TPwdFieldsList* structure = window->CurrentDatabase()->Structure.get();
    // A negative width and a huge width are applied with a refresh. Column 0 ends up at least 16
    // pixels, and column 1 ends up above 16 but no wider than the screen's available width.
    structure->FieldByNumber(0)->ColumnWidth = -50;
    structure->FieldByNumber(1)->ColumnWidth = 2000000000;
    window->RefreshAll(false, false);
    QHeaderView* header = List(*window)->header();
    QVERIFY(header->sectionSize(0) >= 16);
    QVERIFY(header->sectionSize(1) > 16);
    QVERIFY(header->sectionSize(1) <= window->screen()->availableGeometry().width());
  }

  void closingAsksAboutUnsavedChangesAndACancelKeepsTheWindow() {
    env->MakeDatabase("CVBase1.dat", "Home", 3);
    auto window = ShowWindow();
    OpenFromTree(*window, 0);
    TPwdBase* base = window->CurrentDatabase();
    // Marking the database modified makes closing ask about unsaved changes.
    base->Modified = 1;
    env->frontEnd.messageAnswers.push_back(kIdCancel);
    // Cancel refuses the close: close returns false, and the window and database stay open.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(IsDatabaseOpen(*base));
    // No lets the close go ahead, and the database is closed.
    env->frontEnd.messageAnswers.push_back(kIdNo);
    QVERIFY(window->close());
    QVERIFY(!IsDatabaseOpen(*base));
  }

  void aFileOutsideTheFoldersJoinsTheTreeSelected() {
    env->MakeDatabase("CVBase1.dat", "Home", 1);
    const std::string outside = env->Path("elsewhere.dat");
    // The first database is moved out of the scanned folder, so only the other one is listed at
    // start.
    std::rename((env->DatabaseFolder() + "/CVBase1.dat").c_str(), outside.c_str());
    env->MakeDatabase("CVBase2.dat", "Another", 1);
    auto window = ShowWindow();
    QCOMPARE(Tree(*window)->model()->rowCount(), 1);
    // ShowFile adds the outside file to the tree and makes it the current database.
    QVERIFY(window->ShowFile(outside));
    QCOMPARE(Tree(*window)->model()->rowCount(), 2);
    QCOMPARE(window->CurrentDatabase()->FileName, outside);
    // A missing file makes ShowFile return false and report an error.
    QVERIFY(!window->ShowFile(env->Path("missing.dat")));
    QCOMPARE(env->frontEnd.messages.back().icon, TMsgIcon::Error);
  }

  void aDarkPaletteKeepsTheWindowLegible() {
    env->MakeDatabase("CVBase1.dat", "Home", 200, {"Mail", "Servers"});
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x28, 0x2b));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Button, QColor(0x35, 0x37, 0x3b));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    const QPalette before = QApplication::palette();
    // The palette is application-wide, so the one in use before is saved here and put back after
    // the screenshot.
    QApplication::setPalette(dark);
    auto window = ShowWindow();
    OpenFromTree(*window, 0);
    test::SaveScreenshot(*window, "main_window_dark_palette");
    QApplication::setPalette(before);
  }
};

}  // namespace corvane

QTEST_MAIN(corvane::MainWindowTest)
#include "main_window_test.moc"
