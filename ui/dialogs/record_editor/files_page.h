#pragma once
// The record editor's "Files" page: the record's attachments with their
// icons, sizes and descriptions, and the actions "Attach...", "Extract...",
// "Remove", "Properties..." and "Select all"; files dropped from the desktop
// are attached. The list is read on first visit and changes only the
// editor's own list (TAttachmentDraft) until the editor's commit.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/guid.h"

class QAction;
class QTreeWidget;

namespace corvane {

class TAttachmentDraft;
class TPwdBase;

class TFilesPage : public QWidget {
  Q_OBJECT
 public:
  // `recordId`: the record edited, none for a new one. `mayModify` enables
  // attaching and removing, `mayExtract` extracting; descriptions are read
  // only unless `mayEditDescriptions`.
  TFilesPage(TPwdBase& base, std::optional<TGuid> recordId, bool mayModify, bool mayExtract,
             bool mayEditDescriptions, QWidget* parent);
  ~TFilesPage() override;

  // Reads the record's attachments into the page, once.
  void Load();
  // The editor's list; nullptr before Load.
  const TAttachmentDraft* Draft() const { return draft_.get(); }
  // Attaches files (full paths, UTF-8), loading the page first.
  void AddFiles(const std::vector<std::string>& paths);
  // The number of attachments (the record's until the page is loaded).
  int Count() const;

 signals:
  void CountChanged();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void UpdateActions();
  std::vector<int> SelectedRows() const;
  void Attach();
  void Extract();
  void Remove();
  void Properties();

  TPwdBase& base_;
  std::optional<TGuid> recordId_;
  bool mayModify_, mayExtract_, mayEditDescriptions_;
  std::unique_ptr<TAttachmentDraft> draft_;
  QTreeWidget* list_;
  QAction* attach_;
  QAction* extract_;
  QAction* remove_;
  QAction* properties_;
  QAction* selectAll_;
};

}  // namespace corvane
