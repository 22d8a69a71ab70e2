/*
 * Gives the attachment commands a way to name an attachment by the UTF-8 text typed on the command
 * line, and to report the files archive's warning. FindAttachment converts the name to the
 * engine's code page and hands it to the list lookup; a name that cannot be converted, or a record
 * with no file list, finds nothing. RequireAttachment turns that miss into the user-facing
 * scli_noattachment error. ReportArchiveWarning writes the opened archive's warning, passed
 * through TerminalText, to standard error.
 */
#include "cli/commands/attachment_support.h"

#include <iostream>
#include <string>

#include "app/attachments/find_attachment.h"
#include "cli/terminal_text.h"
#include "engine/attachments_archive.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

TPwdFileAttach* FindAttachment(TPwdPassword& record, std::string_view utf8Name) {
  // A record without a file list has no attachments.
  if (!record.Files) return nullptr;
  std::string name;
  try {
    name = Utf8ToAnsi(utf8Name);
  } catch (const TError&) {
    return nullptr;  // a name the code page cannot hold names no attachment
  }
  return FindAttachment(*record.Files, name);
}

TPwdFileAttach& RequireAttachment(TPwdPassword& record, std::string_view utf8Name) {
  TPwdFileAttach* attachment = FindAttachment(record, utf8Name);
  if (!attachment) throw TError(FormatMessage(scli_noattachment, std::string(utf8Name)));
  return *attachment;
}

void ReportArchiveWarning(TPwdBase& base) {
  const std::string& warning = FilesArchiveOf(base).Warning;
  if (!warning.empty()) std::cerr << TerminalText(warning) << '\n';
}

}  // namespace corvane
