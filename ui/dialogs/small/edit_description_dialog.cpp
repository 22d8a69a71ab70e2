/*
 * Shows a text in a modal editor whose size, position and maximised state are loaded from, and
 * saved back to, the kEditDescrWindow setting. The placement is saved whichever way the window
 * closes. The edited text is returned only on OK.
 */
#include "ui/dialogs/small/edit_description_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/settings/keys.h"
#include "app/settings/window_placement.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"

namespace corvane {

namespace {

constexpr std::string_view seditdescr_caption = "Edit %s";

// A text box in which Tab alone does nothing (no tab character, no move).
class TNoTabTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Tab and Backtab (Shift+Tab) without Ctrl are consumed here; with Ctrl they go on to
  // QPlainTextEdit.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !(event->modifiers() & Qt::ControlModifier)) {
      event->accept();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }
  // Goes to QWidget's implementation, skipping QPlainTextEdit's own, so a focus move Qt asks of
  // the box actually moves focus.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

std::optional<QString> EditDescription(QWidget* parent, const QString& fieldName, const QString& text, bool readOnly) {
  QDialog dialog(DialogParent(parent));
  dialog.setObjectName("editDescription");
  // The field name takes the place of "%s" in the caption.
  dialog.setWindowTitle(Text(seditdescr_caption).replace("%s", fieldName));
  auto* box = new TNoTabTextEdit(&dialog);
  box->setObjectName("description");
  box->setAccessibleName(fieldName);
  box->setPlainText(text);
  box->setReadOnly(readOnly);
  box->setTabChangesFocus(false);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(box);
  layout->addWidget(MakeOkCancelButtons(dialog));

  const TWindowPlacement placement = LoadWindowPlacement(setting::kEditDescrWindow, {0, 0, 420, 300});
  // Sizes have a floor of 200 × 150: a stored 100 × 400 opens at 200 × 400.
  dialog.resize(std::max(200, placement.width), std::max(150, placement.height));
  // Left and top both zero count as never placed, and the window keeps the position Qt gives it.
  if (placement.left != 0 || placement.top != 0) dialog.move(placement.left, placement.top);
  if (placement.state == TWindowState::Maximized) dialog.setWindowState(Qt::WindowMaximized);
  const int result = RunModal(dialog);
  // When valid, normalGeometry is the rectangle the window has when not maximised, so closing
  // while maximised stores the restore size rather than the screen size.
  const QRect normal = dialog.normalGeometry().isValid() ? dialog.normalGeometry() : dialog.geometry();
  SaveWindowPlacement(setting::kEditDescrWindow,
                      {normal.x(), normal.y(), normal.width(), normal.height(),
                       dialog.isMaximized() ? TWindowState::Maximized : TWindowState::Normal});
  if (result != QDialog::Accepted) return std::nullopt;
  return box->toPlainText();
}

}  // namespace corvane
