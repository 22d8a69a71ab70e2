// The files the desktop reads: the MIME type recognises a database by its
// first bytes whatever its name (and by its default name), but not every
// ".dat" file; the application icon draws on light and dark backgrounds at
// every size.

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/support/screenshot.h"

namespace corvane {
namespace {

const QString kDesktop = QStringLiteral(CORVANE_SOURCE_DIR "/ui/desktop/");
const QString kDatabaseType = QStringLiteral("application/x-corvane-database");

QByteArray DatabaseHeader() {
  QByteArray bytes("\xCE\x85\x16\xAB\xC1\x75", 6);
  bytes += QByteArray(58, '\x01');
  return bytes;
}

class DesktopFilesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir data_;
  QTemporaryDir files_;

  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(files_.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes);
    return file.fileName();
  }

 private slots:
  void initTestCase() {
    // Our type, compiled as a system would, is the only one of the database.
    QVERIFY(QDir().mkpath(data_.filePath(QStringLiteral("mime/packages"))));
    QVERIFY(QFile::copy(kDesktop + QStringLiteral("corvane-database.xml"),
                        data_.filePath(QStringLiteral("mime/packages/corvane-database.xml"))));
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {data_.filePath(QStringLiteral("mime"))});
    QVERIFY(update.waitForFinished());
    QCOMPARE(update.exitCode(), 0);
    qputenv("XDG_DATA_DIRS", data_.path().toUtf8() + ":/usr/share");
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
  }

  void aDatabaseIsKnownByItsFirstBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("database");
    QTest::addColumn<bool>("isDatabase");
    QTest::newRow("default name") << "CVBase1.dat" << true << true;
    QTest::newRow("any name") << "Home passwords.bin" << true << true;
    QTest::newRow("other .dat file") << "game.dat" << false << false;
    // The default name alone is a claim too, though a weak one.
    QTest::newRow("default name, other bytes") << "CVBase2.dat" << false << true;
  }
  void aDatabaseIsKnownByItsFirstBytes() {
    QFETCH(QString, name);
    QFETCH(bool, database);
    QFETCH(bool, isDatabase);
    const QString path = WriteFile(name, database ? DatabaseHeader() : QByteArray("plain text of a game\n"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name() == kDatabaseType, isDatabase);
  }

  void theApplicationIconDrawsOnLightAndDark() {
    QSvgRenderer icon(kDesktop + QStringLiteral("org.corvane.Corvane.svg"));
    QVERIFY(icon.isValid());
    QWidget sheet;
    auto* layout = new QHBoxLayout(&sheet);
    for (const QColor background : {QColor(Qt::white), QColor(32, 32, 32)}) {
      for (const int size : {16, 24, 32, 48, 128}) {
        QPixmap pixmap(size + 8, size + 8);
        pixmap.fill(background);
        QPainter painter(&pixmap);
        icon.render(&painter, QRectF(4, 4, size, size));
        painter.end();
        auto* label = new QLabel(&sheet);
        label->setPixmap(pixmap);
        label->setAlignment(Qt::AlignBottom);
        layout->addWidget(label);
      }
    }
    test::SaveScreenshot(sheet, QStringLiteral("application_icon"));
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::DesktopFilesTest)
#include "desktop_files_test.moc"
