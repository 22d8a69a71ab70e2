// The record list's header and its columns: applied in the list's order with
// its widths (absurd ones kept within the screen), read back after a drag and
// a resize, and kept through the column rules.

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "engine/fields.h"
#include "ui/widgets/columns_header.h"

namespace corvane {
namespace {

TcvColumnsList Columns(const std::vector<int>& widths) {
  TPwdFieldsList fields(nullptr);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    TPwdField* field = fields.AddField("Field " + std::to_string(i), kFieldString, kKindRegular);
    field->SetColumnWidth(widths[i]);
  }
  fields.RebuildColumnMaps();
  TcvColumnsList columns;
  columns.Build(fields, false);
  return columns;
}

class ColumnsHeaderTest : public QObject {
  Q_OBJECT

 private slots:
  void aDragAndAResizeAreReadBackAndKept() {
    TcvColumnsList columns = Columns({80, 90, 100});
    QStandardItemModel model(0, 3);
    QTableView view;
    view.setModel(&model);
    QHeaderView& header = *view.horizontalHeader();
    header.setSectionsMovable(true);
    ApplyColumns(header, columns, std::nullopt);
    QVERIFY(!columns.HeaderDiffers(ReadHeaderColumns(header), std::nullopt));

    header.moveSection(2, 0);  // the third column dragged to the front
    header.resizeSection(0, 140);
    const std::vector<THeaderColumn> shown = ReadHeaderColumns(header);
    QCOMPARE(shown.size(), std::size_t{3});
    QCOMPARE(shown[0].column, 2);
    QCOMPARE(shown[1].column, 0);
    QCOMPARE(shown[1].width, 140);
    QVERIFY(columns.HeaderDiffers(shown, std::nullopt));
    columns.ReadHeader(shown, std::nullopt);
    QCOMPARE(columns[0].caption, std::string("Field 2"));
    QCOMPARE(columns[1].width, 140);

    // Applied again, the sections are back in their own places.
    ApplyColumns(header, columns, std::nullopt);
    for (int section = 0; section < 3; ++section) QCOMPARE(header.visualIndex(section), section);
    QCOMPARE(header.sectionSize(1), 140);
    QVERIFY(!columns.HeaderDiffers(ReadHeaderColumns(header), std::nullopt));
  }

  void absurdWidthsAreKeptWithinTheScreen() {
    TcvColumnsList columns = Columns({-50, 0, 1000000});
    QStandardItemModel model(0, 3);
    QTableView view;
    view.setModel(&model);
    QHeaderView& header = *view.horizontalHeader();
    ApplyColumns(header, columns, std::nullopt);
    QCOMPARE(header.sectionSize(0), header.minimumSectionSize());
    QCOMPARE(header.sectionSize(1), header.minimumSectionSize());
    QVERIFY(header.sectionSize(2) <= QGuiApplication::primaryScreen()->availableGeometry().width());
  }
};

}  // namespace
}  // namespace corvane

QTEST_MAIN(corvane::ColumnsHeaderTest)
#include "columns_header_test.moc"
