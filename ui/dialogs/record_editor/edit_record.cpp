/*
 * Opens the record editor for a new, existing or cloned record and commits its form through
 * KeepChange when the user confirms. Each entry point first looks the folder or record up again by
 * Guid, showing a message and giving up when it is gone, then builds a TRecordForm for RunEditor.
 * RunEditor shows the window modally and on OK commits the form and any attachment draft in one
 * callback. Exceptions are shown in an error box and end the command with no result.
 */
#include "ui/dialogs/keep_change.h"
#include "ui/dialogs/record_editor/edit_record.h"

#include <algorithm>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"
#include "app/record_editor/attachment_draft.h"
#include "app/record_editor/initial_values.h"
#include "app/record_editor/record_form.h"
#include "app/session/messages.h"
#include "app/settings/runtime_settings.h"
#include "engine/base.h"
#include "platform/error.h"
#include "ui/dialogs/record_editor/record_editor.h"
#include "ui/front_end/modal_dialogs.h"

namespace corvane {

namespace {

TFormOptions EditorOptions() {
  const TRuntimeSettings& settings = RuntimeSettings();
  // The defaults come from the runtime settings current when the form is built.
  return {settings.defShowPassword, settings.defExpTimeEnabled, settings.defExpTime};
}

// Shows the editor for `form`; commits on OK. The record's Guid when saved.
std::optional<TGuid> RunEditor(QWidget* parent, TPwdBase& base, const TGuid& folderId,
                               const std::optional<TGuid>& recordId, TRecordForm form,
                               const std::vector<std::string>& files = {}) {
  // The editor is built inside the busy-cursor scope, so the cursor is back to normal before the
  // modal window waits; the optional lets the editor outlive that scope.
  std::optional<TRecordEditor> editor;
  {
    TBusyCursor busy;
    editor.emplace(base, std::move(form), recordId, DialogParent(parent));
  }
  TRecordEditor& window = *editor;
  if (!files.empty()) window.AddFiles(files);
  if (RunModal(window, [&window] { window.ForceConfirm(); }) != QDialog::Accepted) return std::nullopt;
  // The attachment draft may be null, and then commitFiles leaves the record's files alone.
  const TAttachmentDraft* draft = window.FilesDraft();
  const auto commitFiles = [draft](TPwdPassword& record) {
    if (draft) draft->Commit(record);
  };
  std::optional<TGuid> id;
  // A failed keep gives nullopt even though the window was confirmed.
  if (!KeepChange(base, [&] { id = CommitRecordForm(base, folderId, recordId, window.Form(), commitFiles); })) return std::nullopt;
  return id;
}

std::optional<TGuid> RunNew(QWidget* parent, TPwdBase& base, const TGuid& folderId, const std::string& initialValues,
                            const std::vector<std::string>& files = {}) {
  TPwdItem* item = base.FindItem(folderId);
  if (!item || !item->IsFolder()) {
    MsgBox(sfolderdeleted, kMbIconError);
    return std::nullopt;
  }
  std::vector<std::string> problems;
  TRecordForm form = BuildRecordForm(base, static_cast<TPwdFolder&>(*item), nullptr, initialValues, EditorOptions(), &problems);
  // Each problem met while building the form gets its own error box, but the editor still opens.
  for (const std::string& problem : problems) MsgBox(problem, kMbIconError);
  return RunEditor(parent, base, folderId, std::nullopt, std::move(form), files);
}

TPwdPassword* FindRecord(TPwdBase& base, const TGuid& recordId) {
  TPwdItem* item = base.FindItem(recordId);
  if (!item || item->ItemType != kItemTypeRecord) {
    MsgBox(srecorddeleted, kMbIconError);
    return nullptr;
  }
  return static_cast<TPwdPassword*>(item);
}

}  // namespace

bool EditRecord(QWidget* parent, TPwdBase& base, const TGuid& recordId) {
  try {
    TPwdPassword* record = FindRecord(base, recordId);
    if (!record) return false;
    TPwdFolder* folder = record->ParentFolder();
    // A record with no parent folder sits at the root, so the database itself stands in as the
    // folder and its Guid as the folder id.
    TRecordForm form = BuildRecordForm(base, folder ? *folder : base, record, {}, EditorOptions());
    return RunEditor(parent, base, folder ? folder->Guid : base.Guid, recordId, std::move(form)).has_value();
  } catch (const std::exception& error) {
    ShowError(error);
    return false;
  }
}

std::optional<TGuid> NewRecord(QWidget* parent, TPwdBase& base, const TGuid& folderId, const std::string& initialValues,
                               const std::vector<std::string>& files) {
  try {
    return RunNew(parent, base, folderId, initialValues, files);
  } catch (const std::exception& error) {
    ShowError(error);
    return std::nullopt;
  }
}

std::optional<TGuid> CloneRecord(QWidget* parent, TPwdBase& base, const TGuid& recordId) {
  try {
    TPwdPassword* record = FindRecord(base, recordId);
    if (!record) return std::nullopt;
    TPwdFolder* folder = record->ParentFolder();
    std::string text = CloneRecordText(*record, record->HasRights("V"));
    const TGuid folderId = folder ? folder->Guid : base.Guid;
    std::optional<TGuid> made = RunNew(parent, base, folderId, text);
    // The clone text can hold the record's values, so it is overwritten with zeros once the new
    // record's editor has closed.
    std::fill(text.begin(), text.end(), '\0');
    return made;
  } catch (const std::exception& error) {
    ShowError(error);
    return std::nullopt;
  }
}

}  // namespace corvane
