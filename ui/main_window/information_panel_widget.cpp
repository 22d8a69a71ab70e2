/*
 * Builds the information panel: a bold title at 1.25 times the label's font size, above a column
 * of command-link buttons, on the base background colour. Show replaces the title and every button
 * each time it runs. Each button emits linkActivated with the link it was made for, and the main
 * window acts on that.
 */
#include "ui/main_window/information_panel_widget.h"

#include <QCommandLinkButton>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

namespace {

// The object name of a link, for tests and the accessibility tree.
QString LinkObjectName(TInfoLink link) {
  // A link value outside the four cases gets an empty object name.
  switch (link) {
    case TInfoLink::OpenDatabase: return QStringLiteral("openDatabaseLink");
    case TInfoLink::CreateDatabase: return QStringLiteral("createDatabaseLink");
    case TInfoLink::BackupDatabase: return QStringLiteral("backupDatabaseLink");
    case TInfoLink::RestoreDatabase: return QStringLiteral("restoreDatabaseLink");
  }
  return {};
}

}  // namespace

TInformationPanelWidget::TInformationPanelWidget(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), links_(new QVBoxLayout) {
  setObjectName(QStringLiteral("informationPanel"));
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  title_->setObjectName(QStringLiteral("informationTitle"));
  title_->setWordWrap(true);
  QFont font = title_->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.25);
  title_->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(title_);
  layout->addSpacing(8);
  layout->addLayout(links_);
  layout->addStretch(1);
}

void TInformationPanelWidget::Show(const TInformationPanel& panel) {
  const QString title = QString::fromStdString(panel.title);
  title_->setText(title);
  title_->setAccessibleName(title);
  // The buttons of the previous panel are deleted along with their layout items, so repeated calls
  // never pile links up.
  while (QLayoutItem* item = links_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const TInfoLinkText& entry : panel.links) {
    const QString text = QString::fromStdString(entry.text);
    auto* link = new QCommandLinkButton(text, this);
    link->setObjectName(LinkObjectName(entry.link));
    link->setAccessibleName(text);
    const TInfoLink which = entry.link;
    // The link is kept by value, so each button reports its own link however often the panel is
    // rebuilt.
    connect(link, &QCommandLinkButton::clicked, this, [this, which] { emit linkActivated(which); });
    links_->addWidget(link);
  }
}

}  // namespace corvane
