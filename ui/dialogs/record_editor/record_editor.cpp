/*
 * Builds the record editor from its TRecordForm. The constructor makes one scrolling tab per form
 * page and a row of controls per form row, keeping each row's widgets in views_ at the row's
 * index, then appends the Files page last so that form page numbers equal tab indexes. Signal
 * handlers apply the expiry, password and caption rules while the person edits. form_ is updated
 * only by ReadControls, which Form and Validate call before returning or checking it. The Files
 * page reads attachments only when it is first selected or when files are added.
 */
#include "ui/dialogs/record_editor/record_editor.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/main_window/image_index.h"
#include "app/record_editor/messages.h"
#include "app/record_editor/row_rules.h"
#include "app/session/log_action.h"
#include "app/system/open_link.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/locale.h"
#include "ui/dialogs/generator/password_generator_dialog.h"
#include "ui/dialogs/record_editor/files_page.h"
#include "ui/dialogs/small/edit_description_dialog.h"
#include "ui/dialogs/small/select_image_dialog.h"
#include "ui/resources/image_list.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/strength_label.h"

namespace corvane {

namespace {

constexpr int kMultilineHeight = 65;
constexpr int kNumberWidth = 100;
constexpr int kDaysWidth = 47;
constexpr QSize kIconPickerSize(45, 21);
// Date serials count whole days from this origin. DateOf drops any fraction, so serial 2.7 gives
// the origin plus two days, and SerialOf of that date gives back 2.
const QDate kDateOrigin(1899, 12, 30);

// Replaces each "%s" in the message with the field name; used for side-button tips and the show
// box caption.
QString Filled(std::string_view format, const std::string& name) {
  return Text(format).replace("%s", Text(name));
}

QDate DateOf(double serial) { return kDateOrigin.addDays(static_cast<qint64>(serial)); }
double SerialOf(const QDate& date) { return static_cast<double>(kDateOrigin.daysTo(date)); }

// Keeps a number box to "-", digits and control keys (and the decimal
// separator for a float box); Up and Down spin it.
class TNumberFilter : public QObject {
 public:
  // Parented to the line edit, so it is deleted along with it.
  TNumberFilter(QLineEdit* box, bool isFloat) : QObject(box), box_(box), isFloat_(isFloat) {}

  // Moves the text one unit per step through SpinFloatText or SpinIntegerText; called by the Up
  // and Down keys and by the arrow buttons.
  void Spin(int steps) {
    const std::string text = Utf8(box_->text());
    box_->setText(Text(isFloat_ ? SpinFloatText(text, steps) : SpinIntegerText(text, steps)));
  }

 protected:
  // Only key presses are filtered. Up and Down are consumed after spinning. A key whose text holds
  // any character that NumberBoxAccepts rejects is swallowed whole. Keys with empty text, such as
  // Left or Home, reach the box.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      Spin(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
    for (QChar c : key->text())
      if (!NumberBoxAccepts(c.unicode(), isFloat_, DecimalSeparator())) return true;
    return false;
  }

 private:
  QLineEdit* box_;
  bool isFloat_;
};

}  // namespace

TRecordEditor::TRecordEditor(TPwdBase& base, TRecordForm form, std::optional<TGuid> recordId, QWidget* parent)
    : QDialog(parent), base_(base), form_(std::move(form)), recordId_(recordId) {
  setObjectName("recordEditor");
  setSizeGripEnabled(true);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pages");
  tabs_->setAccessibleName("Pages");
  // Sized before any row is built, because MakeRow and the signal handlers index views_ by row
  // number.
  views_.resize(form_.rows.size());
  for (int page = 0; page < static_cast<int>(form_.pages.size()); ++page) {
    // A lone unnamed page on a single-page form gets the generic record-properties caption.
    const QString caption = form_.singlePage && form_.pages.size() == 1 && form_.pages[page].empty()
                                ? Text(srecordproperties)
                                : Text(form_.pages[page]);
    tabs_->addTab(MakePage(page), caption);
  }
  QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  // Existing read-only records cannot be confirmed. The Files page is given OK's enabled state as
  // mayEditDescriptions, so its descriptions become read only too.
  if (form_.existing && form_.readOnly) ok_->setEnabled(false);
  files_ = new TFilesPage(base_, recordId, form_.mayModifyFiles, form_.mayExtractFiles, ok_->isEnabled(), this);
  // Added after every form page, so a row's page number is also its tab index for Validate and for
  // the tab-change handler.
  tabs_->addTab(files_, Text(srecordfiles));
  UpdateFilesCaption();
  connect(files_, &TFilesPage::CountChanged, this, &TRecordEditor::UpdateFilesCaption);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  // Connected after the tabs exist, so adding them does not fire it. The Files page loads on its
  // first visit; any other page focuses its first enabled control.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    if (tabs_->widget(page) == files_) {
      files_->Load();
      return;
    }
    for (std::size_t r = 0; r < form_.rows.size(); ++r)
      if (form_.rows[r].page == page && views_[r].control && views_[r].control->isEnabled()) {
        views_[r].control->setFocus();
        return;
      }
  });
  UpdateCaption();
  // Tall enough for the longest page without scrolling, where the screen allows.
  int pageHeight = 0;
  for (int page = 0; page < tabs_->count(); ++page)
    if (auto* scroll = qobject_cast<QScrollArea*>(tabs_->widget(page)))
      pageHeight = std::max(pageHeight, scroll->widget()->sizeHint().height());
  const int shownHeight = tabs_->currentWidget() ? tabs_->currentWidget()->sizeHint().height() : 0;
  // Width is at least 540. Height grows by how much taller the longest page's content is than the
  // current tab's hint, capped at 720: a 400 hint, 500 longest and 300 shown give 600.
  resize(std::max(540, sizeHint().width()), std::min(720, sizeHint().height() + std::max(0, pageHeight - shownHeight)));
}

QWidget* TRecordEditor::MakePage(int page) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* grid = new QGridLayout(content);
  // Each form row takes three grid rows starting at its index times three; the password row uses
  // the one at +1 for its second line. A stretch row after the last keeps the rows at the top.
  grid->setColumnStretch(1, 1);
  int labelWidth = 0;
  const QFontMetrics metrics(font());
  // Labels share one width: the widest "name:" plus 8 pixels, capped at 200 when passed on.
  // Checkbox rows show their name on the box and have no label.
  for (const TFormRow& row : form_.rows)
    if (row.page == page && row.control != TRowControl::Checkbox)
      labelWidth = std::max(labelWidth, metrics.horizontalAdvance(Text(row.name + ":")) + 8);
  int gridRow = 0;
  for (int r = 0; r < static_cast<int>(form_.rows.size()); ++r)
    if (form_.rows[r].page == page) MakeRow(r, content, grid, gridRow++ * 3, std::min(labelWidth, 200));
  grid->setRowStretch(gridRow * 3, 1);
  scroll->setWidget(content);
  return scroll;
}

void TRecordEditor::MakeRow(int r, QWidget* page, QGridLayout* grid, int gridRow, int labelWidth) {
  const TFormRow& row = form_.rows[r];
  TRowView& view = views_[r];
  const bool readOnly = form_.readOnly;
  if (row.control != TRowControl::Checkbox) {
    auto* label = new QLabel(Text(row.name + ":"), page);
    label->setMinimumWidth(labelWidth);
    // Multiline labels align with the top of the taller text box.
    const bool tall = row.control == TRowControl::Multiline;
    grid->addWidget(label, gridRow, 0, (tall ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
  }
  auto* line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  // The icon picker sits before the control of the form's icon row.
  if (r == form_.iconRow) {
    icon_ = new QToolButton(page);
    icon_->setObjectName("icon");
    icon_->setAccessibleName(Text(srecordicon));
    icon_->setFixedSize(kIconPickerSize);
    icon_->setIcon(ItemImage(base_, RecordImageIndex(form_.icon)));
    icon_->setEnabled(!readOnly);
    connect(icon_, &QToolButton::clicked, this, &TRecordEditor::ChooseIcon);
    line->addWidget(icon_);
  }
  const QString objectName = ControlObjectName(row.name);
  // Makes the row's single side button, kept in view.side. It is disabled in read-only forms, and
  // its tip is filled with the field name.
  auto sideButton = [&](const char* text, std::string_view tip) {
    view.side = new QToolButton(page);
    view.side->setText(text);
    view.side->setToolTip(Filled(tip, row.name));
    view.side->setAccessibleName(Filled(tip, row.name));
    view.side->setObjectName(objectName + "Button");
    view.side->setEnabled(!readOnly);
    return view.side;
  };
  switch (row.control) {
    case TRowControl::Text:
    case TRowControl::ReadOnly:
    case TRowControl::Url:
    case TRowControl::Password: {
      view.line = new QLineEdit(Text(row.text), page);
      view.control = view.line;
      view.line->setReadOnly(readOnly || row.control == TRowControl::ReadOnly);
      line->addWidget(view.line, 1);
      if (row.control == TRowControl::Url) {
        QToolButton* go = sideButton(">", srecordgoto);
        // The go button ignores the read-only state; only the URL text decides, through update.
        go->setEnabled(true);
        // Enables go only for text that CanGoTo accepts and shows the trimmed URL in the tip. It
        // runs once now for the initial text and again on every change.
        auto update = [this, r] {
          TRowView& v = views_[r];
          const QString shown = v.line->text().trimmed();
          v.side->setEnabled(CanGoTo(Utf8(shown)));
          v.side->setToolTip(Text(srecordgoto).replace("%s", shown));
        };
        connect(view.line, &QLineEdit::textChanged, this, update);
        update();
        connect(go, &QToolButton::clicked, this, [this, r] {
          TBusyCursor busy;
          OpenLink(Utf8(views_[r].line->text().trimmed()));
        });
        line->addWidget(go);
      }
      if (row.control == TRowControl::Password) {
        view.line->setEchoMode(QLineEdit::Password);
        // A password the person may not reveal is not editable either, and its generator is
        // disabled.
        view.line->setReadOnly(readOnly || !row.mayReveal);
        QToolButton* generate = sideButton("...", srecordgenerate);
        generate->setEnabled(row.mayReveal && !readOnly);
        connect(generate, &QToolButton::clicked, this, [this, r] { GeneratePassword(r); });
        line->addWidget(generate);
        view.show = new QCheckBox(Filled(srecordshow, row.name), page);
        view.show->setObjectName("show" + objectName.left(1).toUpper() + objectName.mid(1));
        view.show->setEnabled(row.mayReveal);
        view.strength = new TStrengthLabel(page);
        auto* below = new QHBoxLayout;
        below->addWidget(view.show);
        below->addWidget(view.strength, 1);
        grid->addLayout(below, gridRow + 1, 1);
        connect(view.show, &QCheckBox::clicked, this, [this, r](bool on) { ShowPassword(r, on); });
        // textEdited fires only for typing, not for setText, so revealing the stored password does
        // not move expiry dates; GeneratePassword calls PasswordEdited itself.
        connect(view.line, &QLineEdit::textEdited, this, &TRecordEditor::PasswordEdited);
        connect(view.line, &QLineEdit::textChanged, this, [this, r](const QString& text) {
          // An existing record's placeholder is not rated; the strength label gets empty text
          // instead.
          const bool placeholder = form_.existing && text == Text(kPasswordPlaceholder);
          views_[r].strength->SetPassword(placeholder ? QString() : text);
        });
        view.strength->SetPassword(form_.existing ? QString() : view.line->text());
        // Rows that start revealed go through ShowPassword, so an existing record's placeholder is
        // replaced under the same checks.
        if (row.showChecked) {
          view.show->setChecked(true);
          ShowPassword(r, true);
        }
      }
      break;
    }
    case TRowControl::Multiline: {
      view.multi = new QPlainTextEdit(Text(row.text), page);
      view.multi->setFixedHeight(kMultilineHeight);
      view.multi->setReadOnly(readOnly);
      view.multi->setTabChangesFocus(true);
      view.control = view.multi;
      line->addWidget(view.multi, 1);
      // The box changes only when the separate editor returns text.
      QToolButton* more = sideButton("...", srecordeditseparately);
      connect(more, &QToolButton::clicked, this, [this, r] {
        TRowView& v = views_[r];
        if (auto text = EditDescription(this, Text(form_.rows[r].name), v.multi->toPlainText())) v.multi->setPlainText(*text);
      });
      line->addWidget(more, 0, Qt::AlignTop);
      break;
    }
    case TRowControl::Predefined: {
      view.combo = new QComboBox(page);
      for (const std::string& choice : row.choices) view.combo->addItem(Text(choice));
      // findText gives -1 for a value not among the choices, leaving nothing selected. An empty
      // value always clears the selection, even if an empty choice exists.
      view.combo->setCurrentIndex(view.combo->findText(Text(row.text)));
      if (row.text.empty()) view.combo->setCurrentIndex(-1);
      view.combo->setEnabled(!readOnly);
      view.control = view.combo;
      line->addWidget(view.combo, 1);
      break;
    }
    case TRowControl::Date:
    case TRowControl::Expiry:
      view.control = MakeDateBox(r, view, page);
      line->addWidget(view.control, 1);
      break;
    case TRowControl::Integer:
    case TRowControl::Float:
      line->addWidget(MakeNumberBox(r, view, page));
      line->addStretch(1);
      break;
    case TRowControl::Checkbox:
      view.check = new QCheckBox(Text(row.name), page);
      view.check->setChecked(row.checked);
      view.check->setEnabled(!readOnly);
      view.control = view.check;
      line->addWidget(view.check, 1);
      break;
  }
  // For date rows the named control is the container holding the checkbox and the picker.
  view.control->setObjectName(objectName);
  view.control->setAccessibleName(Text(row.name));
  grid->addLayout(line, gridRow, 1);
  // Only forms with a required name retitle the window as the lead row's text changes.
  if (r == form_.leadRow && view.line && !form_.requiredName.empty())
    connect(view.line, &QLineEdit::textChanged, this, &TRecordEditor::UpdateCaption);
}

QWidget* TRecordEditor::MakeNumberBox(int r, TRowView& view, QWidget* page) {
  const bool isFloat = form_.rows[r].control == TRowControl::Float;
  auto* box = new QWidget(page);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view.line = new QLineEdit(Text(form_.rows[r].text), box);
  view.line->setFixedWidth(kNumberWidth);
  view.line->setReadOnly(form_.readOnly);
  view.control = view.line;
  // The filter both restricts keys and does the spinning for the arrow buttons.
  auto* filter = new TNumberFilter(view.line, isFloat);
  view.line->installEventFilter(filter);
  layout->addWidget(view.line);
  for (const auto& [arrow, steps] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
    auto* button = new QToolButton(box);
    button->setArrowType(arrow);
    button->setAccessibleName(steps > 0 ? "Up" : "Down");
    button->setEnabled(!form_.readOnly);
    // The arrow buttons take no focus, so clicking them leaves the focus in the number box.
    button->setFocusPolicy(Qt::NoFocus);
    // Uses the filter as context, so the connection ends when the filter is deleted with the box.
    connect(button, &QToolButton::clicked, filter, [filter, s = steps] { filter->Spin(s); });
    layout->addWidget(button);
  }
  return box;
}

QWidget* TRecordEditor::MakeDateBox(int r, TRowView& view, QWidget* page) {
  const TFormRow& row = form_.rows[r];
  auto* box = new QWidget(page);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  view.check = new QCheckBox(box);
  view.check->setAccessibleName(Text(row.name) + " set");
  view.check->setObjectName(ControlObjectName(row.name) + "Set");
  // A zero date means unset: the box is unchecked and the picker shows today, disabled.
  view.check->setChecked(row.date != 0);
  view.check->setEnabled(!form_.readOnly);
  view.date = new QDateEdit(box);
  view.date->setCalendarPopup(true);
  view.date->setDate(DateOf(row.date != 0 ? row.date : TodayDate()));
  view.date->setEnabled(!form_.readOnly && row.date != 0);
  view.date->setAccessibleName(Text(row.name));
  layout->addWidget(view.check);
  layout->addWidget(view.date, 1);
  // toggled fires for code and clicks alike. The initial setChecked ran before this connection, so
  // the explicit ExpiryCheckChanged call below sets the starting expiry state.
  connect(view.check, &QCheckBox::toggled, this, [this, r](bool on) {
    views_[r].date->setEnabled(on && !form_.readOnly);
    if (form_.rows[r].control == TRowControl::Expiry) ExpiryCheckChanged(r);
  });
  if (row.control == TRowControl::Expiry) {
    // Checking the picker by hand may move a past date forward; showing it does not.
    connect(view.check, &QCheckBox::clicked, this, [this, r](bool on) {
      if (on) MovePastExpiry(r);
    });
  }
  if (row.control == TRowControl::Expiry) {
    layout->addWidget(new QLabel(Text(srecordexpiryin), box));
    view.days = new QSpinBox(box);
    // Days count from today and run from 0 to kMaxExpiryDays.
    view.days->setRange(0, kMaxExpiryDays);
    view.days->setMinimumWidth(kDaysWidth + 30);
    view.days->setObjectName(ControlObjectName(row.name) + "Days");
    view.days->setAccessibleName(Text(row.name) + " in days");
    layout->addWidget(view.days);
    layout->addWidget(new QLabel(Text(srecordexpirydays), box));
    // Date and days update each other. Each side blocks the other's signals while it writes, so a
    // change does not bounce back.
    connect(view.date, &QDateEdit::dateChanged, this, [this, r] { ExpiryDateChanged(r); });
    connect(view.days, &QSpinBox::valueChanged, this, [this, r](int days) {
      const QSignalBlocker block(views_[r].date);
      views_[r].date->setDate(DateOf(ExpiryFromDays(days, TodayDate())));
    });
    ExpiryCheckChanged(r);
  }
  layout->addStretch(0);
  return box;
}

// Recomputes the days from the picker's date through ExpiryDays. The days box is blocked so that
// its handler does not rewrite the date.
void TRecordEditor::ExpiryDateChanged(int r) {
  TRowView& view = views_[r];
  const QSignalBlocker block(view.days);
  view.days->setValue(ExpiryDays(SerialOf(view.date->date()), TodayDate()));
}

// Days are enabled only when the date is set and its checkbox is enabled, that is, outside
// read-only forms. Unsetting clears the spin box text instead of writing a value.
void TRecordEditor::ExpiryCheckChanged(int r) {
  TRowView& view = views_[r];
  const bool on = view.check->isChecked();
  view.days->setEnabled(on && view.check->isEnabled());
  if (on)
    ExpiryDateChanged(r);
  else
    view.days->clear();
}

// ExpiryAfterPasswordChange picks the new date from the current one, today and the form's default
// expiry settings. setDate then refreshes the days through dateChanged.
void TRecordEditor::MovePastExpiry(int r) {
  TRowView& view = views_[r];
  const double moved = ExpiryAfterPasswordChange(SerialOf(view.date->date()), TodayDate(),
                                                 form_.defaultExpiryEnabled, form_.defaultExpiryDays);
  view.date->setDate(DateOf(moved));
}

// Runs after any password edit: every expiry row whose date is set goes through MovePastExpiry.
void TRecordEditor::PasswordEdited() {
  for (std::size_t r = 0; r < form_.rows.size(); ++r)
    if (form_.rows[r].control == TRowControl::Expiry && views_[r].check->isChecked()) MovePastExpiry(static_cast<int>(r));
}

void TRecordEditor::ShowPassword(int r, bool show) {
  TRowView& view = views_[r];
  TFormRow& row = form_.rows[r];
  // An existing record shows a placeholder instead of its password. Revealing it needs a stored
  // password and a successful LogUserAction; otherwise the box is unchecked again and the text
  // stays hidden. Once the text is replaced, later toggles only switch the echo mode.
  if (show && view.line->text() == Text(kPasswordPlaceholder) && form_.existing) {
    if (!row.hasStored || !LogUserAction(base_, srecordviewpassword)) {
      view.show->setChecked(false);
      return;
    }
    // setText also updates the strength label through textChanged.
    view.line->setText(Text(row.stored));
  }
  view.line->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
}

void TRecordEditor::GeneratePassword(int r) {
  std::optional<std::string> password = GeneratePasswordDialog(this);
  if (!password) return;
  TRowView& view = views_[r];
  view.line->setText(Text(*password));
  // Zeroes the characters of the returned string once the line edit holds the text.
  std::fill(password->begin(), password->end(), '\0');
  if (!view.show->isEnabled()) {
    view.show->setEnabled(true);
    view.line->setReadOnly(false);
  }
  // setText does not emit textEdited, so the expiry rule is run here directly.
  PasswordEdited();
}

void TRecordEditor::UpdateCaption() {
  // Without a lead row, or without a line edit on it, Caption gets an empty string.
  const QString lead = form_.leadRow >= 0 && views_[form_.leadRow].line ? views_[form_.leadRow].line->text() : QString();
  setWindowTitle(Text(form_.Caption(Utf8(lead))));
}

void TRecordEditor::UpdateFilesCaption() {
  const int count = files_->Count();
  // Shows the attachment count in the tab caption when there are attachments, otherwise the plain
  // caption.
  tabs_->setTabText(tabs_->indexOf(files_), count > 0 ? Text(FormatMessage(srecordfilescount, count)) : Text(srecordfiles));
}

const TAttachmentDraft* TRecordEditor::FilesDraft() const { return files_->Draft(); }

void TRecordEditor::AddFiles(const std::vector<std::string>& paths) {
  // Selecting the tab fires the tab-change handler, which loads the page before the files are
  // added.
  tabs_->setCurrentWidget(files_);
  files_->AddFiles(paths);
  // A record made from files is named after the first one.
  if (!shown_ && !paths.empty() && form_.leadRow >= 0 && !form_.requiredName.empty() && views_[form_.leadRow].line) {
    const std::string& first = paths.front();
    // Takes the text after the last '/', so "/tmp/report.pdf" gives "report.pdf". With no '/',
    // npos plus one wraps to zero and the whole path is used.
    views_[form_.leadRow].line->setText(Text(first.substr(first.find_last_of('/') + 1)));
  }
}

void TRecordEditor::ChooseIcon() {
  // A new record has no id, so the base's Guid is passed instead.
  if (const auto icon = SelectImage(this, base_, form_.icon, recordId_.value_or(base_.Guid))) {
    form_.icon = *icon;
    icon_->setIcon(ItemImage(base_, RecordImageIndex(form_.icon)));
  }
}

// Copies control values back into the rows of form_. ReadOnly rows keep their built values. Every
// row kind without its own case reads view.line.
void TRecordEditor::ReadControls() {
  for (std::size_t r = 0; r < form_.rows.size(); ++r) {
    TFormRow& row = form_.rows[r];
    const TRowView& view = views_[r];
    switch (row.control) {
      case TRowControl::ReadOnly: break;
      // Line breaks become CR LF: "a\nb" is stored as "a\r\nb".
      case TRowControl::Multiline: row.text = Utf8(view.multi->toPlainText().replace("\n", "\r\n")); break;
      case TRowControl::Predefined: row.text = view.combo->currentIndex() < 0 ? std::string() : Utf8(view.combo->currentText()); break;
      case TRowControl::Date:
      // An unchecked date box stores 0, the unset value.
      case TRowControl::Expiry: row.date = view.check->isChecked() ? SerialOf(view.date->date()) : 0; break;
      case TRowControl::Checkbox: row.checked = view.check->isChecked(); break;
      default: row.text = Utf8(view.line->text()); break;
    }
  }
}

const TRecordForm& TRecordEditor::Form() {
  // Reads the controls on every call, so the returned form matches what is on screen.
  ReadControls();
  return form_;
}

bool TRecordEditor::Validate(bool showProblem) {
  ReadControls();
  const std::optional<TFormProblem> problem = ValidateRecordForm(form_);
  if (!problem) return true;
  if (showProblem) {
    // Selects the failing row's page, whose number equals its tab index.
    tabs_->setCurrentIndex(form_.rows[problem->row].page);
    if (QWidget* control = views_[problem->row].control) control->setFocus();
    MsgBox(problem->message, kMbIconError);
  }
  return false;
}

void TRecordEditor::accept() {
  if (Validate(/*showProblem=*/true)) QDialog::accept();
}

void TRecordEditor::ForceConfirm() {
  // An existing read-only record, whose OK is disabled, is always cancelled.
  if (ok_->isEnabled() && Validate(/*showProblem=*/false))
    QDialog::accept();
  else
    reject();
}

void TRecordEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The setup runs on the first show only. If AddFiles already selected the Files page, it stays
  // selected; otherwise the first page is selected and the lead row is focused.
  if (shown_) return;
  shown_ = true;
  if (tabs_->currentWidget() == files_) return;
  tabs_->setCurrentIndex(0);
  if (form_.leadRow >= 0 && views_[form_.leadRow].control) views_[form_.leadRow].control->setFocus();
}

}  // namespace corvane
