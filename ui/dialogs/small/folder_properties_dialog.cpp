/*
 * Edits a folder's name and icon. EditFolderProperties looks the folder up by id and reports when
 * it is missing or is not a folder. It then runs TFolderPropertiesDialog, which holds the chosen
 * icon number in icon_ and checks the name on OK. Only after the dialog is accepted are the name
 * and icon passed to KeepFolderProperties inside KeepChange.
 */
#include "ui/dialogs/keep_change.h"
#include "ui/dialogs/small/folder_properties_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"
#include "app/main_window/image_index.h"
#include "app/session/messages.h"
#include "app/tree/folder_properties.h"
#include "engine/base.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "ui/dialogs/small/select_image_dialog.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/resources/image_list.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"

namespace corvane {

namespace {

constexpr std::string_view sfolderprops_caption = "Folder properties";
constexpr std::string_view sfolderprops_name = "Name:";

// OK keeps the dialog open while the name is empty.
class TFolderPropertiesDialog : public QDialog {
 public:
  // Copies the folder's Guid and icon number, so the dialog holds no reference to the folder item
  // itself.
  TFolderPropertiesDialog(TPwdBase& base, const TPwdFolder& folder, QWidget* parent)
      : QDialog(parent), base_(base), folderId_(folder.Guid), icon_(folder.IconIndex) {
    setObjectName("folderProperties");
    setWindowTitle(Text(sfolderprops_caption));
    picker_ = new QToolButton(this);
    picker_->setObjectName("icon");
    picker_->setAccessibleName("Icon");
    picker_->setFixedSize(45, 21);
    picker_->setIcon(ItemImage(base_, FolderImageIndex(icon_)));
    // The stored name is converted from ANSI to UTF-8 for the line edit.
    name_ = new QLineEdit(Text(AnsiToUtf8(folder.Name)), this);
    NameControl(*name_, sfolderprops_name);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(sfolderprops_name), this));
    row->addWidget(picker_);
    row->addWidget(name_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(MakeOkCancelButtons(*this));
    resize(360, sizeHint().height());
    connect(picker_, &QToolButton::clicked, this, [this] {
      // The folder's id is passed on for SelectImage's Customize button. A cancelled choice
      // (nullopt) keeps the current icon.
      if (const auto icon = SelectImage(this, base_, icon_, folderId_)) {
        icon_ = *icon;
        picker_->setIcon(ItemImage(base_, FolderImageIndex(icon_)));
      }
    });
  }

  // TrimmedFolderName serves only as a check here and its result is discarded. When it throws, the
  // dialog stays open with focus in the name box.
  void accept() override {
    try {
      TrimmedFolderName(name_->text().toStdString());
    } catch (const std::exception& error) {
      name_->setFocus();
      ShowError(error);
      return;
    }
    QDialog::accept();
  }

  // Returns the text as typed, untrimmed, in UTF-8; KeepFolderProperties receives it that way.
  std::string Name() const { return name_->text().toStdString(); }
  std::int32_t Icon() const { return icon_; }

 private:
  TPwdBase& base_;
  TGuid folderId_;
  std::int32_t icon_;
  QToolButton* picker_;
  QLineEdit* name_;
};

}  // namespace

bool EditFolderProperties(QWidget* parent, TPwdBase& base, const TGuid& folderId) {
  TPwdItem* item = base.FindItem(folderId);
  // The folder may no longer exist, or the id may name a record, by the time the dialog is asked
  // for.
  if (!item || !item->IsFolder()) {
    MsgBox(sfolderdeleted, kMbIconError);
    return false;
  }
  // The cast relies on the IsFolder check above.
  TFolderPropertiesDialog dialog(base, static_cast<TPwdFolder&>(*item), DialogParent(parent));
  if (RunModal(dialog) != QDialog::Accepted) return false;
  return KeepChange(base, [&] { KeepFolderProperties(base, folderId, dialog.Name(), dialog.Icon()); });
}

}  // namespace corvane
