#pragma once
// The system clipboard side of copying a field: the text is only announced,
// and given (by TClipboardValues' rules) when another program pastes; the
// offer carries the hint that desktop clipboard managers honour for secrets
// (x-kde-passwordManagerHint = secret), so they do not keep it. Dropping the
// values empties the clipboard only while it still holds our offer, never
// what the person copied since. Use from the thread of the user interface.

#include <QObject>
#include <QPointer>

#include <optional>

#include "app/main_window/clipboard_values.h"

class QMimeData;

namespace corvane {

class TSystemClipboard : public QObject {
  Q_OBJECT
 public:
  explicit TSystemClipboard(QObject* parent = nullptr);
  // Drops what waits (a password must not outlive the program there).
  ~TSystemClipboard() override;

  // Offers `first`, then `second` (empty: none) to the next pastes.
  void Copy(std::string_view first, std::string_view second);
  // Drops the values and takes our offer off the clipboard.
  void Drop();
  // The tick of the last copy or paste while a value waits.
  std::optional<std::uint32_t> Tick() const { return values_.Tick(); }

 private:
  friend class TLazyClipboardText;
  std::optional<std::string> Render();
  void Rearm();
  void Announce();
  bool HoldsOffer() const;

  TClipboardValues values_;
  QPointer<QMimeData> offer_;
  bool rearmPending_ = false;
};

}  // namespace corvane
