// The shared image list: every built-in image and toolbar image is drawn from
// our artwork at any device pixel ratio, unknown names and indexes give the
// placeholder. The screenshot shows the whole list on a light and a dark
// background, as a person judges it.

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "tests/ui/support/screenshot.h"
#include "ui/resources/image_list.h"

namespace corvane {

class ImageListTest : public QObject {
  Q_OBJECT

 private:
  // Whether the icon draws something (not fully transparent) at `size` pixels.
  static bool Draws(const QIcon& icon, int size, qreal ratio) {
    const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
    if (pixmap.isNull()) return false;
    const QImage image = pixmap.toImage();
    if (image.width() < qRound(size * ratio)) return false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
  }

 private slots:
  void everyImageIsDrawnAtEachPixelRatio() {
    for (int index = 0; index < kBuiltInImageCount; ++index) {
      QVERIFY2(Draws(SharedImage(index), 16, 1.0), qPrintable(QString::number(index)));
      QVERIFY2(Draws(SharedImage(index), 16, 2.0), qPrintable(QString::number(index)));
    }
    for (const char* name : {"Save16", "NewFolder16", "NewPass16", "EditPass16", "Delete16", "CopyPass16", "Search16", "Refresh16"})
      QVERIFY2(Draws(ToolbarImage(QLatin1String(name)), 16, 1.5), name);
    QVERIFY(Draws(ApplicationIcon(), 64, 1.0));
  }

  void unknownImagesGiveThePlaceholder() {
    QCOMPARE(SharedImage(-1).cacheKey(), PlaceholderImage().cacheKey());
    QCOMPARE(SharedImage(kBuiltInImageCount).cacheKey(), PlaceholderImage().cacheKey());
    QCOMPARE(ToolbarImage(QStringLiteral("Nothing16")).cacheKey(), PlaceholderImage().cacheKey());
  }

  void theListOnLightAndDarkBackgrounds() {
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    for (int dark = 0; dark < 2; ++dark) {
      for (int index = 0; index < kBuiltInImageCount; ++index) {
        auto* label = new QLabel;
        label->setPixmap(SharedImage(index).pixmap(QSize(32, 32)));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, dark ? QColor(0x1e, 0x1f, 0x22) : QColor(0xfa, 0xfa, 0xfa));
        label->setPalette(palette);
        label->setContentsMargins(4, 4, 4, 4);
        grid->addWidget(label, dark * 3 + index / 11, index % 11);
      }
    }
    grid->setSpacing(0);
    test::SaveScreenshot(sheet, "shared_image_list_light_and_dark");
  }
};

}  // namespace corvane

QTEST_MAIN(corvane::ImageListTest)
#include "image_list_test.moc"
