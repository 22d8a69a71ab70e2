// Custom images read from files: a PNG and an SVG drawn into 16 x 16
// bitmaps, a bitmap kept as it is, and a file that is no image refused with
// its name.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "platform/error.h"
#include "ui/dialogs/small/custom_images_dialog.h"

namespace corvane {
namespace {

// Each test writes its inputs into a temporary folder and passes their paths to CustomImageBitmap,
// then checks the BMP bytes it returns.
class CustomImagesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  // The QFile closes when it leaves scope, so the bytes are on disk before the returned path is
  // used.
  std::string Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName().toStdString();
  }
  // Parses the returned bytes as BMP. Bytes that are not a BMP give a null image, so the size and
  // colour checks then fail.
  static QImage Read(const std::string& bitmap) {
    QImage image;
    image.loadFromData(QByteArray::fromStdString(bitmap), "BMP");
    return image;
  }

 private slots:
  // A 48 × 48 PNG comes back as 16 × 16 with red at its centre, and a 32 × 32 SVG is drawn blue. A
  // BMP that is already 16 × 16 must come back byte for byte.
  void imagesBecomeSixteenPixelBitmaps() {
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const std::string png = dir_.filePath("red.png").toStdString();
    QVERIFY(red.save(QString::fromStdString(png), "PNG"));
    QImage fromPng = Read(CustomImageBitmap(png));
    QCOMPARE(fromPng.size(), QSize(16, 16));
    QCOMPARE(fromPng.pixelColor(8, 8), QColor(Qt::red));

    const std::string svg = Write("blue.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'><rect width='32' height='32' fill='#0000ff'/></svg>");
    QCOMPARE(Read(CustomImageBitmap(svg)).pixelColor(8, 8), QColor(Qt::blue));

    QImage green(16, 16, QImage::Format_RGB32);
    green.fill(Qt::green);
    const std::string bmp = dir_.filePath("green.bmp").toStdString();
    QVERIFY(green.save(QString::fromStdString(bmp), "BMP"));
    QFile original(QString::fromStdString(bmp));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(QByteArray::fromStdString(CustomImageBitmap(bmp)), original.readAll());
  }

  // The .bmp and .png names are both tried, so the file's content decides, not its extension. The
  // TError text must quote the full path.
  void aFileThatIsNoImageIsRefusedWithItsName() {
    for (const QString& name : {QStringLiteral("notes.bmp"), QStringLiteral("notes.png")}) {
      const std::string path = Write(name, "just text");
      try {
        CustomImageBitmap(path);
        QFAIL("not an image");
      } catch (const TError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QString("Cannot load image '%1'.").arg(QString::fromStdString(path)));
      }
    }
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::CustomImagesTest)
#include "custom_images_test.moc"
