// The window's commands on real widgets, by their actions and keys: deleting
// databases, folders and records, new folders renamed in place, paste,
// undo, search, and the menus that carry them.

#include <QDialog>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/session/state.h"
#include "engine/base.h"
#include "engine/fields.h"
#include "engine/password.h"
#include "engine/permissions.h"
#include "engine/users.h"
#include "platform/file_system.h"
#include "tests/ui/support/dialog_script.h"
#include "tests/ui/support/screenshot.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/main_window/main_window.h"
#include "ui/models/record_list_model.h"

namespace corvane {

// Drives each command through its action, shortcut or key on a shown window, and checks the result
// in the models and the scripted front end's messages. Dialogs are answered by queued answers or
// dialog scripts.
class CommandsTest : public QObject {
  Q_OBJECT

 private:
  // A fresh environment is made in init and dropped in cleanup, so every test starts from its own
  // scripted front end and databases.
  std::unique_ptr<test::TWindowTestEnvironment> env;

  std::unique_ptr<TMainWindow> ShowWindow() {
    auto window = std::make_unique<TMainWindow>();
    // The window is registered with the scripted front end before it is shown, so prompts and
    // messages raised during start-up already get scripted answers.
    env->frontEnd.window = window.get();
    window->resize(900, 560);
    window->show();
    // The two passes let the work queued by showing the window run before the test touches it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window;
  }
  static QTreeView* Tree(TMainWindow& window) { return window.findChild<QTreeView*>("databaseTree"); }
  static QTreeView* List(TMainWindow& window) { return window.findChild<QTreeView*>("recordList"); }
  static bool ListShown(TMainWindow& window) {
    return window.findChild<QStackedWidget*>("recordArea")->currentWidget() == List(window);
  }
  void OpenFirst(TMainWindow& window) {
    // Expanding the first node opens its database, which asks for a password, so the password is
    // queued first. QTRY_VERIFY then waits until the record list replaces the information panel.
    env->frontEnd.passwords.push_back(std::string(test::kDatabasePassword));
    Tree(window)->expand(Tree(window)->model()->index(0, 0));
    QTRY_VERIFY(ListShown(window));
  }
  // The tree node named `caption` below the first database.
  static QModelIndex Node(TMainWindow& window, const QString& caption) {
    QAbstractItemModel* model = Tree(window)->model();
    // Searching recursively from the first database with one hit returns the first node of that
    // caption. If there is none, the result is an invalid index, which callers test with isValid.
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, caption, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
  }
  static void FocusTree(TMainWindow& window, const QModelIndex& node) {
    Tree(window)->setCurrentIndex(node);
    Tree(window)->setFocus();
    QCoreApplication::processEvents();
  }
  // `rows` must not be empty: its first element becomes the current row.
  static void SelectRows(TMainWindow& window, std::initializer_list<int> rows) {
    QTreeView* list = List(window);
    list->setFocus();
    list->clearSelection();
    for (int row : rows)
      list->selectionModel()->select(list->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the rows just selected; a plain
    // setCurrentIndex would replace the selection with that single row.
    list->selectionModel()->setCurrentIndex(list->model()->index(*rows.begin(), 0), QItemSelectionModel::NoUpdate);
    QCoreApplication::processEvents();
  }
  static QString Title(TMainWindow& window, int row) {
    QAbstractItemModel* model = List(window)->model();
    return model->data(model->index(row, 0)).toString();
  }
  // The texts of all messages shown so far in this test, in the order shown.
  std::vector<std::string> Shown() const { return env->frontEnd.MessageTexts(); }

 private slots:
  void init() { env = std::make_unique<test::TWindowTestEnvironment>(); }
  void cleanup() {
    env->frontEnd.window = nullptr;
    env.reset();
  }

  void deletingADatabaseAsksTwiceAndNoInEitherKeepsFileAndList() {
    env->MakeDatabase("CVBase1.dat", "Home", 3);
    auto window = ShowWindow();
    OpenFirst(*window);
    const std::string file = window->CurrentDatabase()->FileName;
    FocusTree(*window, Tree(*window)->model()->index(0, 0));
    QAction* remove = window->Action(TAction::Delete);
    QVERIFY(remove->isEnabled());
    // Two rounds that must both keep the file. In the first, No to the first question ends it
    // after one message. In the second, Yes then No shows two. That gives the 1 + 2 = 3 messages
    // counted below.
    for (int first : {kIdNo, kIdYes}) {
      env->frontEnd.messageAnswers = {first, kIdNo};
      remove->trigger();
      QVERIFY(FileExists(file));
      QCOMPARE(Tree(*window)->model()->rowCount(), 1);
    }
    QCOMPARE(Shown().size(), std::size_t{3});
    QCOMPARE(env->frontEnd.messages.at(0).icon, TMsgIcon::Question);

    // Two Yes answers delete the file, remove its tree row and drop it from the known databases.
    // With no database left, Delete is disabled.
    env->frontEnd.messageAnswers = {kIdYes, kIdYes};
    remove->trigger();
    QVERIFY(!FileExists(file));
    QCOMPARE(Tree(*window)->model()->rowCount(), 0);
    QVERIFY(KnownDatabases().empty());
    QVERIFY(!window->Action(TAction::Delete)->isEnabled());
  }

  void deletingThreeRecordsStopsAtTheProtectedSecond() {
    env->MakeDatabase("CVBase1.dat", "Home", 3);
    auto window = ShowWindow();
    OpenFirst(*window);
    TPwdBase& base = *window->CurrentDatabase();
    // A separate user is made so that deletion is checked against that user's rights rather than
    // the default user's.
    auto clerk = std::make_unique<TPwdBaseUser>();
    clerk->SetGuid(TGuid::Create());
    clerk->SetName("Clerk");
    clerk->SetRights("IUDV");
    const TGuid clerkId = clerk->Guid();
    base.Users->Add(std::move(clerk));
    auto* model = static_cast<TRecordListModel*>(List(*window)->model());
    TPwdPassword* second = model->RecordAt(1);
    // The second record stops inheriting and gets its own permission list, where the user's entry
    // differs from the rights given to the user on the base.
    second->SetInheritRights(false);
    second->Permissions->Clear();
    second->Permissions->SetEntry(TGuid{}, "", "");
    second->Permissions->SetEntry(clerkId, "IUV", "");
    // From here on, every check runs as the new user.
    base.Logon(clerkId);
    // The titles are taken before the delete, to tell afterwards which records survived.
    const QString secondTitle = Title(*window, 1), thirdTitle = Title(*window, 2);

    SelectRows(*window, {0, 1, 2});
    env->frontEnd.messageAnswers = {kIdYes};
    // One confirmation covers all three records. The first is deleted, the second is refused with
    // "Access denied." and the deletion stops there, so 3 rows become 2: the former second and
    // third.
    QTest::keyClick(List(*window), Qt::Key_Delete);
    QCOMPARE(Shown(), (std::vector<std::string>{"Do you want to delete 3 records ?", "Access denied."}));
    QCOMPARE(env->frontEnd.messages.at(1).icon, TMsgIcon::Error);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(Title(*window, 0), secondTitle);
    QCOMPARE(Title(*window, 1), thirdTitle);
    // The record now at the place of the first deleted one is selected.
    QCOMPARE(List(*window)->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(List(*window)->selectionModel()->selectedRows().first().row(), 0);
  }

  void undoAfterADeleteBringsTheRecordBackSelected() {
    env->MakeDatabase("CVBase1.dat", "Home", 5);
    auto window = ShowWindow();
    OpenFirst(*window);
    auto* model = static_cast<TRecordListModel*>(List(*window)->model());
    // The record is remembered by identifier, because after undo it is found again by Guid, not by
    // row.
    const TGuid deleted = model->RecordAt(2)->Guid;
    SelectRows(*window, {2});
    env->frontEnd.messageAnswers = {kIdYes};
    // With 5 records, deleting row 2 leaves 4; undo must bring back 5 with the restored record
    // current.
    window->Action(TAction::Delete)->trigger();
    QCOMPARE(model->rowCount(), 4);
    QVERIFY(window->Action(TAction::Undo)->isEnabled());
    QTest::keySequence(window.get(), QKeySequence::Undo);
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(window->CurrentRecord());
    QCOMPARE(window->CurrentRecord()->Guid, deleted);
    QCOMPARE(List(*window)->selectionModel()->selectedRows().size(), 1);
  }

  void aFolderPastedIntoItsOwnSubfolderIsRefusedWithNothingMoved() {
    env->MakeDatabase("CVBase1.dat", "Home", 1, {"Work"});
    auto window = ShowWindow();
    OpenFirst(*window);
    TPwdBase& base = *window->CurrentDatabase();
    TPwdFolder* work = nullptr;
    // The database has only one folder at this point, so the loop ends on it.
    for (TPwdItem* item : base.Items->Items())
      if (item->IsFolder()) work = static_cast<TPwdFolder*>(item);
    QVERIFY(work);
    // The subfolder is added to the database and posted directly. RefreshAll is needed so the tree
    // shows "Sub" before Node searches for it.
    auto* sub = static_cast<TPwdFolder*>(work->Items->AddItem(kItemTypeFolder, false));
    sub->SetName("Sub");
    sub->Post();
    window->RefreshAll(false, false);

    FocusTree(*window, Node(*window, "Work"));
    // Cut puts the focused tree folder on the window's internal clipboard.
    QTest::keySequence(window.get(), QKeySequence::Cut);
    QVERIFY(!window->InternalClipboard().Empty());
    FocusTree(*window, Node(*window, "Sub"));
    // Paste is enabled on the subfolder, so the refusal comes from the paste itself, not from a
    // disabled action.
    QVERIFY(window->Action(TAction::Paste)->isEnabled());
    QTest::keySequence(window.get(), QKeySequence::Paste);
    QCOMPARE(Shown(), (std::vector<std::string>{"Cannot paste parent folder into the child folder."}));
    QCOMPARE(env->frontEnd.messages.at(0).icon, TMsgIcon::Error);
    // Both parents are unchanged: the folder still sits in the database, and the subfolder still
    // sits in it.
    QCOMPARE(work->ParentFolder(), static_cast<TPwdFolder*>(&base));
    QCOMPARE(sub->ParentFolder(), work);
  }

  void copiedRecordsArePastedIntoAFolderAndSelected() {
    env->MakeDatabase("CVBase1.dat", "Home", 4, {"Work"});
    auto window = ShowWindow();
    OpenFirst(*window);
    FocusTree(*window, Tree(*window)->model()->index(0, 0));
    // Rows 1 and 3 are not adjacent, so the copy carries a selection with a gap.
    SelectRows(*window, {1, 3});
    QTest::keySequence(window.get(), QKeySequence::Copy);
    FocusTree(*window, Node(*window, "Work"));
    QTest::keySequence(window.get(), QKeySequence::Paste);
    QVERIFY(Shown().empty());
    // The folder's 3 records plus the 2 pasted copies make 5 rows, and only the copies are
    // selected.
    QCOMPARE(List(*window)->model()->rowCount(), 5);
    QCOMPARE(List(*window)->selectionModel()->selectedRows().size(), 2);
  }

  void aNewFolderIsRenamedInPlaceAndAnEmptyNameIsRefused() {
    env->MakeDatabase("CVBase1.dat", "Home", 1);
    auto window = ShowWindow();
    OpenFirst(*window);
    FocusTree(*window, Tree(*window)->model()->index(0, 0));
    // A new folder starts with the default name and opens an in-place editor, which takes the
    // focus.
    window->Action(TAction::NewFolder)->trigger();
    QCOMPARE(Tree(*window)->currentIndex().data().toString(), QString("New folder"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(!window->Action(TAction::Save)->isEnabled());  // no save while a name is edited
    editor->setText("Mail");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(Tree(*window)->currentIndex().data().toString(), QString("Mail"));

    // F2 opens the editor again on the folder just renamed.
    QTest::keyClick(Tree(*window), Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY is used because the refusal is reported after the editor closes. The name then stays
    // "Mail".
    QTRY_COMPARE(Shown(), (std::vector<std::string>{"Folder name cannot be empty."}));
    QTRY_COMPARE(Tree(*window)->currentIndex().data().toString(), QString("Mail"));
  }

  void aFolderAnotherProgramDeletedIsReportedAndNothingChanges() {
    env->MakeDatabase("CVBase1.dat", "Home", 2, {"Work", "Private"});
    auto window = ShowWindow();
    OpenFirst(*window);
    TPwdBase& base = *window->CurrentDatabase();
    // A database others write too, whose "Work" another program deletes.
    base.ConcurrentWrite = 1;
    base.SaveToFile();
    ReleaseFileStream(base);
    {
      TPwdBase other;
      other.FileName = base.FileName;
      other.Open(test::kDatabasePassword);
      for (TPwdItem* item : other.Items->Items())
        if (item->IsFolder() && static_cast<TPwdFolder*>(item)->Name == "Work") {
          item->Delete();
          break;
        }
      QTest::qWait(20);  // a file time of its own
      other.SaveToFile();
      other.Close();
    }
    FocusTree(*window, Node(*window, "Work"));
    // The window still shows "Work", but deleting it is refused, because the file no longer holds
    // it.
    window->Action(TAction::Delete)->trigger();
    QCOMPARE(Shown(), (std::vector<std::string>{"Folder was deleted by other user."}));
    QCOMPARE(env->frontEnd.messages.at(0).icon, TMsgIcon::Error);
    // The other folder is still in the tree, so the refused delete changed nothing.
    QVERIFY(Node(*window, "Private").isValid());
  }

  void searchShowsTheRecordsFoundAndOddTextsFindNothing() {
    env->MakeDatabase("CVBase1.dat", "Home", 30, {"Work"});
    auto window = ShowWindow();
    OpenFirst(*window);
    auto* box = window->findChild<QLineEdit*>("searchBox");
    // The Find shortcut moves the focus into the search box.
    QTest::keySequence(window.get(), QKeySequence::Find);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, "work");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(List(*window)->model()->rowCount(), 3);  // the folder's records, by their titles
    // The results appear as a "Search results" node directly under the first database, and that
    // node becomes current.
    QCOMPARE(Tree(*window)->currentIndex().data().toString(), QString("Search results"));
    QCOMPARE(Tree(*window)->currentIndex().parent(), Tree(*window)->model()->index(0, 0));
    // Showing the results changes nothing, and a refresh keeps them.
    QTest::qWait(20);
    // The short wait gives any change time to land; the database must still be unmodified.
    QVERIFY(!window->CurrentDatabase()->Modified);
    window->RefreshAll(false, false);
    QCOMPARE(List(*window)->model()->rowCount(), 3);
    // New records cannot be added while search results are shown.
    QVERIFY(!window->Action(TAction::NewRecord)->isEnabled());
    QVERIFY(window->CurrentRecord());
    test::SaveScreenshot(*window, "main_window_search_result");

    // A non-Latin word, a 5000-character text, and a control character with printf-style format
    // marks. Each must find 0 records, and none may raise a message.
    for (const QString& text : {QString::fromUtf8("Жук"), QString(5000, QChar('x')), QString("\x01%s%d")}) {
      window->Search(text);
      QCOMPARE(List(*window)->model()->rowCount(), 0);
    }
    QVERIFY(Shown().empty());

    // Emptying the box takes the results away and shows the database again.
    box->clear();
    // Clearing the box removes the results node, selects the first database again and lists all
    // its 30 records.
    QVERIFY(!Node(*window, "Search results").isValid());
    QCOMPARE(Tree(*window)->currentIndex(), Tree(*window)->model()->index(0, 0));
    QCOMPARE(List(*window)->model()->rowCount(), 30);
  }

  void aResizedColumnIsKeptInTheStructureAndSaveIsOffered() {
    env->MakeDatabase("CVBase1.dat", "Home", 4);
    auto window = ShowWindow();
    OpenFirst(*window);
    TPwdBase& base = *window->CurrentDatabase();
    // Save starts disabled, so enabling it later can only come from the column resize.
    QVERIFY(!window->Action(TAction::Save)->isEnabled());
    QTest::qWait(20);  // the refresh after opening
    // Resizing column 0 to 251 pixels must mark the database modified and store 251 as that
    // field's column width. The section keeps 251 through the refresh that follows, and Save
    // becomes enabled.
    List(*window)->header()->resizeSection(0, 251);
    QTRY_VERIFY(base.Modified);
    QCOMPARE(base.EffectiveStructure()->FieldByNumber(0)->ColumnWidth, 251);
    QCOMPARE(List(*window)->header()->sectionSize(0), 251);
    QTRY_VERIFY(window->Action(TAction::Save)->isEnabled());
  }

  void switchMovesTheFocusBetweenTreeAndList() {
    env->MakeDatabase("CVBase1.dat", "Home", 4);
    auto window = ShowWindow();
    OpenFirst(*window);
    FocusTree(*window, Tree(*window)->model()->index(0, 0));
    List(*window)->clearSelection();
    // F6 from the tree, with nothing selected in the list, moves the focus to the list and selects
    // one row, so EditRecord becomes enabled. F6 from the list goes back to the tree.
    QTest::keyClick(Tree(*window), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(List(*window)));
    QCOMPARE(List(*window)->selectionModel()->selectedRows().size(), 1);
    QVERIFY(window->Action(TAction::EditRecord)->isEnabled());
    QTest::keyClick(List(*window), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Tree(*window)));
  }

  void logonAndLogoffChangeTheUserAndTheCaption() {
    env->MakeDatabase("CVBase1.dat", "Home", 2);
    {
      TPwdBase base;
      base.FileName = env->DatabaseFolder() + "/CVBase1.dat";
      base.Open(test::kDatabasePassword);
      auto anna = std::make_unique<TPwdBaseUser>();
      anna->SetGuid(TGuid::Create());
      anna->SetName("Anna");
      anna->SetPassword("annas");
      base.Users->Add(std::move(anna));
      base.Save();
      base.Close();
    }
    auto window = ShowWindow();
    OpenFirst(*window);
    QVERIFY(window->Action(TAction::LogonAsUser)->isEnabled());
    // The queued logon answers the logon prompt with that user's name and password.
    env->frontEnd.logons.push_back(test::TScriptedFrontEnd::TLogonScript{"Anna", "annas"});
    window->Action(TAction::LogonAsUser)->trigger();
    QCOMPARE(window->CurrentDatabase()->CurrentUserName, std::string("Anna"));
    QCOMPARE(window->Action(TAction::Logoff)->text(), QString("Logoff Anna..."));

    // Yes confirms the logoff, and the action's text goes back to the default user.
    env->frontEnd.messageAnswers = {kIdYes};
    window->Action(TAction::Logoff)->trigger();
    QCOMPARE(Shown().at(0), std::string("Do you really want to logoff ?"));
    QCOMPARE(window->Action(TAction::Logoff)->text(), QString("Logoff Default..."));
  }

  void theAboutBoxNamesTheVersionsAndTheLicence() {
    auto window = ShowWindow();
    QString text;
    // The step reads the message box text and leaves with Escape. Done then confirms that the step
    // ran.
    test::TDialogScript script({[&](QWidget& box) {
      text = qobject_cast<QMessageBox*>(&box)->text();
      test::SaveScreenshot(box, "about_box");
      test::PressKey(box, Qt::Key_Escape);
    }});
    window->Action(TAction::About)->trigger();
    QVERIFY(script.Done());
    for (const char* part : {"Corvane 2.30", "Qt 6.", "Crypto++ ", "zlib ", "SQLite 3.", "WARRANTY"})
      QVERIFY2(text.contains(part), part);
  }

  void theMenusAndPopUpMenusCarryTheCommands() {
    env->MakeDatabase("CVBase1.dat", "Home", 8, {"Work"});
    auto window = ShowWindow();
    OpenFirst(*window);
    QStringList menus;
    // Ampersands are stripped because they mark mnemonic letters in Qt action texts.
    for (QAction* menu : window->menuBar()->actions()) menus << menu->text().remove('&');
    QCOMPARE(menus, (QStringList{"Database", "Edit", "Copy to clipboard", "Tools"}));
    QCOMPARE(window->Action(TAction::Save)->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(window->Action(TAction::RenameFolder)->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(window->Action(TAction::Logoff)->text(), QString("Logoff Default..."));

    SelectRows(*window, {0});
    QSignalSpy edits(window->Action(TAction::EditRecord), &QAction::triggered);
    // Enter in the list opens the record editor, which is cancelled here.
    test::TDialogScript editor({[](QWidget& dialog) { qobject_cast<QDialog*>(&dialog)->reject(); }});
    QTest::keyClick(List(*window), Qt::Key_Return);
    QCOMPARE(edits.count(), 1);
    QVERIFY(editor.Done());
    auto* copyMenu = window->CopyToClipboardMenu();
    // The menu is not opened; emitting aboutToShow is enough for it to hold at least 3 items, with
    // the title's item first.
    emit copyMenu->aboutToShow();
    QVERIFY(copyMenu->actions().size() >= 3);
    QCOMPARE(copyMenu->actions().first()->text(), QString("Copy Title to clipboard"));

    for (const char* name : {"databaseMenu", "editMenu", "toolsMenu"}) {
      auto* menu = window->findChild<QMenu*>(name);
      // popup shows the menu at a point inside the window. QTRY waits until it is visible, then it
      // is hidden again before the next one.
      menu->popup(window->mapToGlobal(QPoint(10, 30)));
      QTRY_VERIFY(menu->isVisible());
      test::SaveScreenshot(*menu, QString("menu_") + name);
      menu->hide();
    }
    // The pop-up menus come up by a right click, on the item under the pointer.
    const struct {
      QTreeView* view;
      QModelIndex at;
      const char* menu;
      const char* screenshot;
    } popups[] = {{Tree(*window), Node(*window, "Work"), "treePopupMenu", "popup_menu_tree"},
                  {List(*window), List(*window)->model()->index(2, 0), "listPopupMenu", "popup_menu_list"}};
    for (const auto& popup : popups) {
      // A context menu is requested at the center of the item's rectangle, as a right click there
      // would do. The check below shows that the item becomes current first.
      emit popup.view->customContextMenuRequested(popup.view->visualRect(popup.at).center());
      auto* menu = window->findChild<QMenu*>(popup.menu);
      QTRY_VERIFY(menu->isVisible());
      QCOMPARE(popup.view->currentIndex().row(), popup.at.row());
      test::SaveScreenshot(*menu, popup.screenshot);
      menu->hide();
    }
    // The list's pop-up left row 2 current, so EditRecord stays enabled.
    QVERIFY(window->Action(TAction::EditRecord)->isEnabled());
  }
};

}  // namespace corvane

QTEST_MAIN(corvane::CommandsTest)
#include "commands_test.moc"
