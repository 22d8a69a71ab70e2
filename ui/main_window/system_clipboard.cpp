#include "ui/main_window/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace corvane {

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString kSecretHint = QStringLiteral("x-kde-passwordManagerHint");

}  // namespace

// The offer on the clipboard: it knows its formats, and asks the owner for
// the text only when a program pastes.
class TLazyClipboardText : public QMimeData {
 public:
  explicit TLazyClipboardText(TSystemClipboard& owner) : owner_(&owner) {}

  QStringList formats() const override { return {kPlainText, kUtf8Text, kSecretHint}; }
  bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    if (mimeType == kSecretHint) return QByteArray("secret");
    if (!owner_ || (mimeType != kPlainText && mimeType != kUtf8Text)) return {};
    const std::optional<std::string> text = owner_->Render();
    if (!text) return {};
    const QString value = QString::fromStdString(*text);
    if (type.id() == QMetaType::QByteArray) return value.toUtf8();
    return value;
  }

 private:
  QPointer<TSystemClipboard> owner_;
};

TSystemClipboard::TSystemClipboard(QObject* parent) : QObject(parent) {}

TSystemClipboard::~TSystemClipboard() { Drop(); }

void TSystemClipboard::Copy(std::string_view first, std::string_view second) {
  values_.Copy(first, second);
  Announce();
}

void TSystemClipboard::Drop() {
  values_.Drop();
  if (HoldsOffer()) QGuiApplication::clipboard()->clear();
}

bool TSystemClipboard::HoldsOffer() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return offer_ && clipboard->mimeData() == offer_.data();
}

void TSystemClipboard::Announce() {
  auto* offer = new TLazyClipboardText(*this);
  offer_ = offer;
  QGuiApplication::clipboard()->setMimeData(offer);  // the clipboard owns it
}

std::optional<std::string> TSystemClipboard::Render() {
  std::optional<std::string> text = values_.Render();
  // Changing the clipboard from inside its own request is not allowed: the
  // offer is renewed once the request is answered.
  if (!rearmPending_) {
    rearmPending_ = true;
    values_.BeginRearm();
    QTimer::singleShot(0, this, &TSystemClipboard::Rearm);
  }
  return text;
}

void TSystemClipboard::Rearm() {
  // Someone else's copy meanwhile: it stays, and ours is over.
  const bool ours = HoldsOffer();
  switch (values_.RearmStep(true)) {
    case TRearmStep::Announce:
      if (ours) {
        Announce();
      } else {
        values_.Drop();
      }
      break;
    case TRearmStep::Clear:
      if (ours) QGuiApplication::clipboard()->clear();
      break;
    case TRearmStep::Retry:
      QTimer::singleShot(kClipboardRearmStepMs, this, &TSystemClipboard::Rearm);
      return;
    case TRearmStep::GiveUp:
      break;
  }
  rearmPending_ = false;
}

}  // namespace corvane
