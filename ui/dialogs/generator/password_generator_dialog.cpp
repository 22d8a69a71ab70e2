/*
 * Implements the password generator window. GeneratePasswordDialog builds it under a busy cursor,
 * runs it modally and returns the password only on OK. The dialog fills its controls from the
 * stored TGeneratorSettings, and ReadControls turns them back into settings for every check,
 * generation and the final save. Qt text crosses to the engine's code-page strings through
 * ShownText and TryUtf16ToAnsi. User changes flow through ChangedSetting, which re-enables
 * controls and regenerates.
 */
#include "ui/dialogs/generator/password_generator_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/generator/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/strength_label.h"

namespace corvane {

namespace {

std::string EngineText(const QString& text) { return Utf8ToAnsi(text.toStdString()); }
QString ShownText(std::string_view engineText) { return Text(AnsiToUtf8(engineText)); }

QCheckBox* ClassBox(std::string_view caption, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(Text(caption), parent);
  NameControl(*box, caption);
  box->setChecked(checked);
  return box;
}

QLineEdit* NamedEdit(std::string_view caption, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  NameControl(*edit, caption);
  return edit;
}

}  // namespace

// The optional lets the dialog be constructed inside the busy-cursor scope, which may include a
// first generation, yet outlive it. The normal cursor is back before the modal loop starts.
std::optional<std::string> GeneratePasswordDialog(QWidget* parent) {
  std::optional<TPasswordGeneratorDialog> dialog;
  {
    TBusyCursor busy;
    dialog.emplace(DialogParent(parent));
  }
  if (RunModal(*dialog) != QDialog::Accepted) return std::nullopt;
  // The password is read before the dialog, and so its destructor's settings save, goes away at
  // return.
  return dialog->Password().toStdString();
}

TPasswordGeneratorDialog::TPasswordGeneratorDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(kolgenpasswordform_caption));
  setObjectName("passwordGenerator");
  const TGeneratorSettings settings = LoadGeneratorSettings();

  auto* charset = new QGroupBox(Text(kolgenpasswordform_gbcharset_caption), this);
  auto* charsetLayout = new QFormLayout(charset);
  lower_ = ClassBox(kolgenpasswordform_cblowcase_caption, settings.lowerCase, charset);
  upper_ = ClassBox(kolgenpasswordform_cbupcase_caption, settings.upperCase, charset);
  digits_ = ClassBox(kolgenpasswordform_cbdigits_caption, settings.digits, charset);
  special_ = ClassBox(kolgenpasswordform_cbspecial_caption, settings.special, charset);
  for (QCheckBox* box : {lower_, upper_, digits_, special_}) charsetLayout->addRow(box);
  custom_ = NamedEdit(kolgenpasswordform_txcustomchars_caption, charset);
  custom_->setText(ShownText(settings.customChars));
  exclude_ = NamedEdit(kolgenpasswordform_txexcludechars_caption, charset);
  exclude_->setText(ShownText(settings.excludeChars));
  template_ = new QComboBox(charset);
  template_->setEditable(true);
  template_->setInsertPolicy(QComboBox::NoInsert);
  NameControl(*template_, kolgenpasswordform_txpwdtemplate_caption);
  for (const std::string& entry : settings.templates) template_->addItem(ShownText(entry));
  template_->setEditText(ShownText(settings.templateText));
  charsetLayout->addRow(Text(kolgenpasswordform_txcustomchars_caption), custom_);
  charsetLayout->addRow(Text(kolgenpasswordform_txexcludechars_caption), exclude_);
  charsetLayout->addRow(Text(kolgenpasswordform_txpwdtemplate_caption), template_);

  auto* passwordGroup = new QGroupBox(Text(kolgenpasswordform_gbpassword_caption), this);
  auto* passwordLayout = new QFormLayout(passwordGroup);
  length_ = NamedEdit(kolgenpasswordform_txlength_caption, passwordGroup);
  length_->setMaxLength(static_cast<int>(kPwdLengthMaxChars));
  // Wide enough for four digits plus 16 pixels of padding.
  length_->setFixedWidth(length_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
  length_->setText(Text(settings.length));
  auto* lengthUp = new QToolButton(passwordGroup);
  lengthUp->setArrowType(Qt::UpArrow);
  lengthUp->setObjectName("lengthUp");
  lengthUp->setAccessibleName("Longer");
  auto* lengthDown = new QToolButton(passwordGroup);
  lengthDown->setArrowType(Qt::DownArrow);
  lengthDown->setObjectName("lengthDown");
  lengthDown->setAccessibleName("Shorter");
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(length_);
  lengthRow->setSpacing(0);
  lengthRow->addWidget(lengthUp);
  lengthRow->addWidget(lengthDown);
  lengthRow->addStretch();
  passwordLayout->addRow(Text(kolgenpasswordform_txlength_caption), lengthRow);
  password_ = NamedEdit(kolgenpasswordform_txpassword_caption, passwordGroup);
  QFont mono("monospace");
  mono.setStyleHint(QFont::TypeWriter);
  password_->setFont(mono);
  generate_ = new QPushButton(Text(kolgenpasswordform_btgenerate_caption), passwordGroup);
  NameControl(*generate_, kolgenpasswordform_btgenerate_caption);
  // Keeps Generate from becoming the default button when it has focus, so Enter keeps going to OK.
  generate_->setAutoDefault(false);
  auto* passwordRow = new QHBoxLayout;
  passwordRow->addWidget(password_, 1);
  passwordRow->addWidget(generate_);
  passwordLayout->addRow(Text(kolgenpasswordform_txpassword_caption), passwordRow);
  strength_ = new TStrengthLabel(passwordGroup);
  passwordLayout->addRow(QString(), strength_);

  QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
  // Kept so OK can be disabled while the password box is empty.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(charset);
  layout->addWidget(passwordGroup);
  layout->addWidget(buttons);
  resize(440, sizeHint().height());

  // clicked fires only on user clicks, so the setChecked calls in ClassClicked and
  // TextSettingChanged do not loop back here.
  for (QCheckBox* box : {lower_, upper_, digits_, special_})
    connect(box, &QCheckBox::clicked, this, [this, box] { ClassClicked(box); });
  connect(custom_, &QLineEdit::textChanged, this, &TPasswordGeneratorDialog::TextSettingChanged);
  connect(exclude_, &QLineEdit::textChanged, this, &TPasswordGeneratorDialog::TextSettingChanged);
  connect(template_, &QComboBox::editTextChanged, this, &TPasswordGeneratorDialog::TextSettingChanged);
  connect(length_, &QLineEdit::textChanged, this, &TPasswordGeneratorDialog::ChangedSetting);
  connect(lengthUp, &QToolButton::clicked, this, [this] { SpinLength(1); });
  connect(lengthDown, &QToolButton::clicked, this, [this] { SpinLength(-1); });
  // Any password text, typed or generated, updates the strength label and whether OK is enabled.
  connect(password_, &QLineEdit::textChanged, this, [this](const QString& text) {
    strength_->SetPassword(text);
    UpdateEnabling();
  });
  connect(generate_, &QPushButton::clicked, this, &TPasswordGeneratorDialog::Generate);

  // ChangedSetting ignores changes until this point.
  loading_ = false;
  UpdateEnabling();
  // Generates at once when the loaded settings allow it; ChangedSetting would not, since the
  // window is not yet visible.
  if (ReadControls().CanGenerate()) Generate();
}

// Saves the controls on every close, Cancel included. Errors are shown here because an exception
// must not leave a destructor.
TPasswordGeneratorDialog::~TPasswordGeneratorDialog() {
  try {
    SaveGeneratorSettings(ReadControls());
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

QString TPasswordGeneratorDialog::Password() const { return password_->text(); }

// Focuses and selects the whole password, so it can be copied or typed over straight away.
void TPasswordGeneratorDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  password_->setFocus();
  password_->selectAll();
}

// Length stays raw text here; LengthValue parses it later. In the conversions below, one character
// the code page lacks turns the whole field into an empty string, not just that character.
TGeneratorSettings TPasswordGeneratorDialog::ReadControls() const {
  TGeneratorSettings settings;
  settings.length = length_->text().toStdString();
  settings.lowerCase = lower_->isChecked();
  settings.upperCase = upper_->isChecked();
  settings.digits = digits_->isChecked();
  settings.special = special_->isChecked();
  // A character the code page cannot hold cannot be in a stored password.
  settings.customChars = TryUtf16ToAnsi(custom_->text().toStdU16String()).value_or(std::string());
  settings.excludeChars = TryUtf16ToAnsi(exclude_->text().toStdU16String()).value_or(std::string());
  settings.templates.clear();
  for (int i = 0; i < template_->count(); ++i)
    settings.templates.push_back(TryUtf16ToAnsi(template_->itemText(i).toStdU16String()).value_or(std::string()));
  settings.templateText = TryUtf16ToAnsi(template_->currentText().toStdU16String()).value_or(std::string());
  return settings;
}

// On failure the box is cleared, which through textChanged also disables OK, and the error is
// shown.
void TPasswordGeneratorDialog::Generate() {
  try {
    const TSecretText password = GeneratePassword(ReadControls());
    password_->setText(ShownText(password.Text()));
  } catch (const std::exception& error) {
    password_->clear();
    ShowError(error);
  }
}

// Example: length 12 and the Up arrow gives 13. Values are held to 1..999, so 999 plus 1 stays
// 999.
void TPasswordGeneratorDialog::SpinLength(int by) {
  length_->setText(QString::number(std::clamp(ReadControls().LengthValue() + by, 1, 999)));
}

void TPasswordGeneratorDialog::UpdateEnabling() {
  generate_->setEnabled(ReadControls().CanGenerate());
  ok_->setEnabled(!password_->text().isEmpty());
}

// Regenerates only while the window is visible; during construction the explicit call at the end
// of the constructor covers the first password.
void TPasswordGeneratorDialog::ChangedSetting() {
  if (loading_) return;
  UpdateEnabling();
  if (generate_->isEnabled() && isVisible()) Generate();
}

// Refuses to leave the character set empty. Example: only Digits is checked and the custom box is
// empty; clicking Digits re-checks it.
void TPasswordGeneratorDialog::ClassClicked(QCheckBox* clicked) {
  const bool anyClass = lower_->isChecked() || upper_->isChecked() || digits_->isChecked() || special_->isChecked();
  if (!anyClass && custom_->text().isEmpty()) clicked->setChecked(true);
  ChangedSetting();
}

// If a text edit leaves no class checked and no custom characters, lowercase is switched back on
// so something remains to generate from.
void TPasswordGeneratorDialog::TextSettingChanged() {
  const bool anyClass = lower_->isChecked() || upper_->isChecked() || digits_->isChecked() || special_->isChecked();
  if (!anyClass && custom_->text().isEmpty()) lower_->setChecked(true);
  ChangedSetting();
}

}  // namespace corvane
