// File-type icons: one per extension, kept; a name without an extension is
// looked up on its own; every name gets an icon.

#include <QApplication>
#include <QTest>

#include "ui/widgets/file_type_icon.h"

namespace corvane {
namespace {

class FileTypeIconTest : public QObject {
  Q_OBJECT

 private slots:
  void everyNameGetsAnIcon_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"report.pdf", "photo.JPG", "notes.txt", "data.unknown-extension", "README", ""})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void everyNameGetsAnIcon() {
    QFETCH(QString, name);
    QVERIFY(!FileTypeIcon(name).isNull());
  }

  void theIconIsKeptPerExtension() {
    const QIcon first = FileTypeIcon(QStringLiteral("/tmp/first.txt"));
    QCOMPARE(FileTypeIcon(QStringLiteral("second.txt")).cacheKey(), first.cacheKey());
    // Another spelling is another key, even when the type is the same.
    QVERIFY(!FileTypeIcon(QStringLiteral("third.TXT")).isNull());
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::FileTypeIconTest)
#include "file_type_icon_test.moc"
