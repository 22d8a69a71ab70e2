// The tree and record list models over real databases: both pass Qt's model
// tester through a rebuild, nodes and rows find nothing once their database
// is gone, and the list's cells follow the cell rules.

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QTest>

#include "app/locations/known_databases.h"
#include "app/session/open.h"
#include "engine/attachments_list.h"
#include "engine/password.h"
#include "platform/clock.h"
#include "tests/ui/support/window_test_environment.h"
#include "ui/models/database_tree_model.h"
#include "ui/models/record_list_model.h"
#include "ui/resources/image_list.h"

namespace corvane {

class ModelsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TWindowTestEnvironment> env;

  // Finds the file among the known databases and queues the test password on the scripted front
  // end before OpenDatabase runs, so the open has its answer ready; when the file is unknown or
  // does not open, qFatal ends the whole test process, not just this slot.
  TPwdBase& OpenKnown(const std::string& fileName) {
    TPwdBase* base = FindKnownDatabase(env->DatabaseFolder() + "/" + fileName);
    env->frontEnd.passwords.push_back(std::string(test::kDatabasePassword));
    if (!base || !OpenDatabase(*base)) qFatal("the test database does not open");
    return *base;
  }

 private slots:
  // Runs before every slot, so each test starts from a fresh temporary environment: "Work" has 5
  // root records and folders b, A and c with 3 records each, and "Home" has 2 records.
  // RefreshDatabases is called only once both files exist.
  void init() {
    env = std::make_unique<test::TWindowTestEnvironment>();
    env->MakeDatabase("CVBase1.dat", "Work", 5, {"b", "A", "c"});
    env->MakeDatabase("CVBase2.dat", "Home", 2);
    RefreshDatabases(false, false);
  }
  // Destroying the environment clears the known databases and stops the services before the next
  // slot's init.
  void cleanup() { env.reset(); }

  void theTreeModelPassesTheTesterAndFindsNothingOnceTheDatabaseIsGone() {
    TDatabaseTreeModel model;
    // The tester is attached before Rebuild, so it also checks the signals the rebuild emits; the
    // QtTest mode turns any model rule it finds broken into a failure of this slot.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Rebuild();
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex home = model.index(0, 0);
    // Row 0 is the closed database; it reports children while having no rows.
    QVERIFY(model.IsClosedDatabase(home));
    QVERIFY(model.hasChildren(home));
    QCOMPARE(model.rowCount(home), 0);

    TPwdBase& work = OpenKnown("CVBase1.dat");
    // A record that expired yesterday gives the "Expired records" node first.
    auto* record = static_cast<TPwdPassword*>(work.AllRecords.Items().front());
    record->Edit();
    record->Bind()->FieldByNumber(7)->SetAsDate(Clock().Now() - 2);
    record->Post();
    // Rebuild comes after Post, so the tree is built from the changed record.
    model.Rebuild();
    const QModelIndex workNode = model.IndexOfDatabase(work);
    QCOMPARE(workNode.data().toString(), QString("Work"));
    // Four rows: the Expired node, then the three folders, listed A, b, c rather than in their
    // creation order b, A, c.
    QCOMPARE(model.rowCount(workNode), 4);
    QCOMPARE(model.index(0, 0, workNode).data().toString(), QString("Expired records"));
    QCOMPARE(model.KindOf(model.index(0, 0, workNode)), TDatabaseTreeModel::TNodeKind::Expired);
    QCOMPARE(model.index(1, 0, workNode).data().toString(), QString("A"));
    QCOMPARE(model.index(3, 0, workNode).data().toString(), QString("c"));
    QVERIFY(!model.index(1, 0, workNode).data(Qt::DecorationRole).value<QIcon>().isNull());
    TRecordListModel expired;
    expired.ShowExpired(work);
    QCOMPARE(expired.rowCount(), 1);
    QVERIFY(expired.RecordAt(0) == record);
    // An expired-records list belongs to no folder, so Folder() is null while its one row is the
    // edited record.
    QVERIFY(expired.Folder() == nullptr);
    const QModelIndex folderA = model.index(1, 0, workNode);
    QCOMPARE(model.FolderOf(folderA)->Name, std::string("A"));
    // A node's key leads back to the very same index, so a key can be kept and turned back into an
    // index.
    QCOMPARE(model.IndexOfKey(model.KeyOf(folderA)), folderA);

    KnownDatabases().clear();  // the databases are freed behind the model's back
    // The held index must now yield null rather than a freed database or folder.
    QVERIFY(model.DatabaseOf(folderA) == nullptr);
    QVERIFY(model.FolderOf(folderA) == nullptr);
    model.Rebuild();
    QCOMPARE(model.rowCount(), 0);
  }

  void theListModelPassesTheTesterAndShowsTheCellRules() {
    TPwdBase& work = OpenKnown("CVBase1.dat");
    TRecordListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The base is passed as its own folder, so the list holds the 5 root records and none of the 9
    // in the subfolders.
    model.ShowFolder(work, work);
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(model.columnCount() > 4);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Title"));
    QCOMPARE(model.FieldNumberOf(0), 0);
    // Field 4's column shows the description "First line\r\nsecond line" on one line, with the
    // line break turned into a space.
    QCOMPARE(model.data(model.index(0, model.ColumnOf(4))).toString(), QString("First line second line"));
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    // Only the first column carries an icon.
    QVERIFY(!model.data(model.index(0, 1), Qt::DecorationRole).isValid());

    TPwdPassword* first = model.RecordAt(0);
    QVERIFY(!model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    model.SetCutRecords({first->Guid});
    // Marking the record as cut gives its cells a foreground colour they had no value for before.
    QVERIFY(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());

    QVERIFY(!model.data(model.index(0, 0), TRecordListModel::kAttachmentRole).toBool());
    FilesOf(*first).Add();
    // The attachment shows in the role at once, with no refill, so the cell is read from the
    // record each time.
    QVERIFY(model.data(model.index(0, 0), TRecordListModel::kAttachmentRole).toBool());

    // A record deleted behind the model shows an empty row until the next refill.
    first->Delete();
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString());
    // Only a refill drops the deleted record: 5 rows become 4.
    model.Refill();
    QCOMPARE(model.rowCount(), 4);

    work.Close();
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString());
    model.Refill();
    // After the close the cells are empty, and a refill leaves no rows.
    QCOMPARE(model.rowCount(), 0);
  }

  void aDamagedCustomIconShowsThePlaceholder() {
    TPwdBase& work = OpenKnown("CVBase1.dat");
    work.Icons.AddIcon("not a bitmap", "");
    TPwdPassword* record = static_cast<TPwdPassword*>(work.AllRecords.Items().front());
    TPwdBase::TLoadingScope loading(work);
    record->IconIndex = 23;  // the first custom icon
    TRecordListModel model;
    model.ShowFolder(work, work);
    // The row is found by the record's identifier, not by assuming its position.
    const QIcon icon = model.data(model.index(model.RowOf(record->Guid), 0), Qt::DecorationRole).value<QIcon>();
    // An equal cache key means the cell gets the shared placeholder icon itself; the next check
    // shows it still draws at 16 pixels.
    QCOMPARE(icon.cacheKey(), PlaceholderImage().cacheKey());
    QVERIFY(!icon.pixmap(16, 16).isNull());
  }
};

}  // namespace corvane

// QTEST_MAIN creates the application and runs each private slot in turn, with init before and
// cleanup after each one.
QTEST_MAIN(corvane::ModelsTest)
#include "models_test.moc"
