/*
 * Acts as a Qt view over TSyncDialog, which holds all the state. Fill copies that state into the
 * controls. Folder edits, list choices, the two-way box and Browse are pushed back through
 * SetFolder, Select, SetTwoWay and Browse, and a changed folder or a successful browse redraws
 * everything through Fill. OK runs sync_.Ok and records whether it ran.
 */
#include "ui/dialogs/synchronize/synchronize_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/backup/synchronize_dialog.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"

namespace corvane {

bool RunSynchronizeDialog(QWidget* parent, TPwdBase& local) {
  TSyncDialog sync(local);
  TSynchronizeWindow window(sync, DialogParent(parent));
  // The dialog's result is ignored; Ran is false unless accept reached sync_.Ok, and then holds
  // what Ok returned.
  RunModal(window);
  return window.Ran();
}

TSynchronizeWindow::TSynchronizeWindow(TSyncDialog& sync, QWidget* parent) : QDialog(parent), sync_(sync) {
  setWindowTitle(Text(sync.Caption()));
  setObjectName(QStringLiteral("synchronize"));
  folder_ = MakeLineEdit(ssyncfolderlabel, this);
  QPushButton* browse = MakeButton(ssyncbrowse, this);
  list_ = new QComboBox(this);
  NameControl(*list_, ssynclistlabel);
  twoWay_ = MakeCheckBox(ssynctwowaybox, this);
  QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
  ok_ = buttons->button(QDialogButtonBox::Ok);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeLabel(ssyncfolderlabel, *folder_, this));
  layout->addLayout(folderRow);
  layout->addWidget(MakeLabel(ssynclistlabel, *list_, this));
  layout->addWidget(list_);
  layout->addWidget(twoWay_);
  layout->addStretch(1);
  layout->addWidget(buttons);
  // About 60 average characters wide.
  folder_->setMinimumWidth(folder_->fontMetrics().averageCharWidth() * 60);

  // editingFinished fires on Enter and on focus loss; FolderLeft ignores text that has not
  // changed.
  connect(folder_, &QLineEdit::editingFinished, this, &TSynchronizeWindow::FolderLeft);
  connect(browse, &QPushButton::clicked, this, &TSynchronizeWindow::Browse);
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Only an enabled list is forwarded, so the disabled list's single note row never becomes a
    // choice; index -1 (no current item) becomes nullopt.
    if (sync_.ListEnabled()) sync_.Select(index >= 0 ? std::optional<std::size_t>(index) : std::nullopt);
    ok_->setEnabled(sync_.OkEnabled());
  });
  connect(twoWay_, &QCheckBox::toggled, this, [this](bool on) { sync_.SetTwoWay(on); });
  Fill();
  folder_->setFocus();
}

void TSynchronizeWindow::Fill() {
  // Blocks the list's signals so that clearing and refilling it does not call the
  // currentIndexChanged handler and change the selection held in sync_; OK is updated directly at
  // the end instead.
  const QSignalBlocker quiet(list_);
  folder_->setText(Text(sync_.Folder()));
  list_->clear();
  if (sync_.ListEnabled()) {
    for (const TSyncCandidate& candidate : sync_.Candidates()) list_->addItem(Text(candidate.name));
  } else {
    list_->addItem(Text(ssyncnodatabases));
  }
  list_->setEnabled(sync_.ListEnabled());
  // The disabled list shows its one note; an enabled one its selection, if any.
  if (!sync_.ListEnabled())
    list_->setCurrentIndex(0);
  else
    list_->setCurrentIndex(sync_.Selection() ? static_cast<int>(*sync_.Selection()) : -1);
  twoWay_->setChecked(sync_.TwoWay());
  ok_->setEnabled(sync_.OkEnabled());
}

void TSynchronizeWindow::FolderLeft() {
  const std::string typed = Utf8(folder_->text());
  // Unchanged text does nothing, so merely leaving the box does not rescan.
  if (typed == sync_.Folder()) return;
  sync_.SetFolder(typed);
  Fill();
}

void TSynchronizeWindow::Browse() {
  // Applies a typed folder first, so sync_ holds it before its own Browse runs.
  FolderLeft();
  if (sync_.Browse()) Fill();
}

void TSynchronizeWindow::accept() {
  // A folder typed but not yet applied is scanned instead of closing; the user sees the new list
  // and presses OK again.
  if (Utf8(folder_->text()) != sync_.Folder()) {
    FolderLeft();
    return;
  }
  // While OK is not allowed, the window stays open.
  if (!sync_.OkEnabled()) return;
  // The window closes even when Ok returns false; ran_ keeps that result.
  ran_ = sync_.Ok();
  QDialog::accept();
}

}  // namespace corvane
