/*
 * Builds the password and logon prompts as fixed-size dialogs: a wrapped text and note, a grid of
 * labelled boxes with the Caps Lock sign under the password box, and OK and Cancel. The
 * constructors only lay out and focus the controls. After exec() accepts, the caller takes the
 * answer through TakePassword or TakeAnswer. Both go through TakeSecret, which zeroes the
 * password's UTF-8 copy and empties the box.
 */
#include "ui/front_end/password_dialogs.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/messages.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"
#include "ui/widgets/wrap_width.h"

namespace corvane {

namespace {

constexpr int kTextWidth = 320;

QLabel* WrappedLabel(const std::string& text, const char* objectName, QWidget* parent) {
  auto* label = new QLabel(Text(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // WrapWidth works out the minimum width from the text and kTextWidth, so the fixed-size layout
  // does not squeeze the word-wrapped label.
  label->setMinimumWidth(WrapWidth(*label, label->text(), kTextWidth));
  label->setObjectName(QLatin1StringView(objectName));
  return label;
}

// The text, the note, the rows of boxes with the Caps Lock sign beside the
// password, and OK and Cancel.
void LayOut(QDialog& dialog, const std::string& text, const std::string& note, QGridLayout* rows) {
  auto* layout = new QVBoxLayout(&dialog);
  // With SetFixedSize the dialog takes its layout's size hint and cannot be resized by the person.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(WrappedLabel(text, "text", &dialog));
  layout->addWidget(WrappedLabel(note, "note", &dialog));
  layout->addLayout(rows);
  layout->addWidget(MakeOkCancelButtons(dialog));
}

}  // namespace

TSecretText TakeSecret(QLineEdit& box) {
  QByteArray utf8 = box.text().toUtf8();
  TSecretText secret(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  // Overwrites the temporary UTF-8 bytes before the QByteArray frees them, so the freed buffer
  // does not keep the password.
  std::fill(utf8.begin(), utf8.end(), '\0');
  box.clear();
  return secret;
}

TPasswordDialog::TPasswordDialog(const TPasswordPrompt& prompt, QWidget* parent,
                                 TCapsLockIndicator::TStateReader capsLock)
    : QDialog(parent) {
  setWindowTitle(Text(prompt.caption));
  setObjectName(QStringLiteral("passwordPrompt"));
  setAccessibleName(Text(prompt.caption));
  password_ = MakePasswordEdit(spromptpasswordlabel, this);
  auto* rows = new QGridLayout;
  rows->addWidget(MakeLabel(spromptpasswordlabel, *password_, this), 0, 0);
  rows->addWidget(password_, 0, 1);
  rows->addWidget(new TCapsLockIndicator(*password_, this, std::move(capsLock)), 1, 1);
  LayOut(*this, prompt.text, prompt.note, rows);
  password_->setFocus();
}

TSecretText TPasswordDialog::TakePassword() { return TakeSecret(*password_); }

TLogonDialog::TLogonDialog(const TLogonPrompt& prompt, QWidget* parent, TCapsLockIndicator::TStateReader capsLock)
    : QDialog(parent) {
  setWindowTitle(Text(prompt.caption));
  setObjectName(QStringLiteral("logonPrompt"));
  setAccessibleName(Text(prompt.caption));
  userName_ = new QComboBox(this);
  NameControl(*userName_, spromptusernamelabel);
  userName_->setEditable(prompt.nameEditable);
  userName_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& name : prompt.userNames) userName_->addItem(Text(name));
  const int listed = userName_->findText(Text(prompt.selectedName), Qt::MatchExactly);
  // An empty selected name leaves nothing chosen (index -1). A name missing from the list also
  // gives -1 from findText. For example, "bob" not among the names gives listed = -1 and no
  // current item.
  userName_->setCurrentIndex(prompt.selectedName.empty() ? -1 : listed);
  // Only an editable box can show an unlisted name, as typed text. In a non-editable box that name
  // stays unselected.
  if (listed < 0 && prompt.nameEditable) userName_->setEditText(Text(prompt.selectedName));
  password_ = MakePasswordEdit(spromptpasswordlabel, this);

  auto* rows = new QGridLayout;
  rows->addWidget(MakeLabel(spromptusernamelabel, *userName_, this), 0, 0);
  rows->addWidget(userName_, 0, 1);
  rows->addWidget(MakeLabel(spromptpasswordlabel, *password_, this), 1, 0);
  rows->addWidget(password_, 1, 1);
  rows->addWidget(new TCapsLockIndicator(*password_, this, std::move(capsLock)), 2, 1);
  LayOut(*this, prompt.text, prompt.note, rows);
  // Focus goes to the first box that still needs input: the name when none shows, otherwise the
  // password.
  if (userName_->currentText().isEmpty()) {
    userName_->setFocus();
  } else {
    password_->setFocus();
  }
}

TLogonAnswer TLogonDialog::TakeAnswer() {
  // The name is read as shown, whether it was picked from the list or typed. Unlike the password,
  // it is not cleared.
  const QByteArray name = userName_->currentText().toUtf8();
  return {std::string(name.constData(), static_cast<std::size_t>(name.size())), TakeSecret(*password_)};
}

}  // namespace corvane
