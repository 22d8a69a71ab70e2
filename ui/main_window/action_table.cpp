/*
 * Creates the main window's actions from a table of specs, one per TAction, plus five fixed
 * actions outside the enum. Each action is added to the window, so its shortcut works anywhere in
 * it. Captions and hints are translated in the TMainWindow context. ApplyEnabling later sets the
 * enabled states and the Logoff caption from a TEnabledActions. MirroredAction picks which command
 * stands for the current database selection.
 */
#include "ui/main_window/action_table.h"

#include <QCoreApplication>
#include <QWidget>

#include "ui/resources/image_list.h"

namespace corvane {

namespace {

struct TActionSpec {
  TAction action;
  const char* objectName;
  const char* caption;
  const char* hint;  // nullptr: the caption without its dots
  QKeySequence shortcut;
  const char* image;  // a toolbar image, or nullptr
};

// Every text here is looked up under the translation context "TMainWindow".
QString Tr(const char* text) { return QCoreApplication::translate("TMainWindow", text); }

QAction* Make(QWidget& window, const char* objectName, const QString& caption, const QString& hint,
              const QKeySequence& shortcut, const char* image) {
  // An action without an image name gets an empty QIcon.
  auto* action = new QAction(image ? ToolbarImage(QLatin1String(image)) : QIcon(), caption, &window);
  action->setObjectName(QLatin1String(objectName));
  action->setShortcut(shortcut);
  // The same hint serves as both the tooltip and the status-bar tip.
  action->setToolTip(hint);
  action->setStatusTip(hint);
  // Shortcuts work wherever the focus is in the window; an editor with the
  // focus (the search box, a folder name) still takes its own keys first.
  window.addAction(action);
  return action;
}

}  // namespace

TActionTable BuildActionTable(QWidget& window) {
  const TActionSpec specs[] = {
      {TAction::NewDatabase, "newDatabaseAction", "New database...", nullptr, {}, nullptr},
      {TAction::Open, "openAction", "Open", nullptr, QKeySequence::Open, nullptr},
      {TAction::Close, "closeAction", "Close", nullptr, QKeySequence::Close, nullptr},
      {TAction::Save, "saveAction", "Save", "Save", QKeySequence::Save, "Save16"},
      {TAction::SaveAll, "saveAllAction", "Save all", nullptr, QKeySequence(QStringLiteral("Ctrl+Shift+S")), nullptr},
      {TAction::Properties, "propertiesAction", "Properties...", nullptr, {}, nullptr},
      {TAction::Backup, "backupAction", "Backup...", nullptr, {}, nullptr},
      {TAction::Restore, "restoreAction", "Restore...", nullptr, {}, nullptr},
      {TAction::Synchronize, "synchronizeAction", "Synchronize...", nullptr, {}, nullptr},
      {TAction::Repair, "repairAction", "Repair", nullptr, {}, nullptr},
      {TAction::NewRecord, "newRecordAction", "New record...", "New record", QKeySequence::New, "NewPass16"},
      {TAction::CloneRecord, "cloneRecordAction", "Clone record...", nullptr, {}, nullptr},
      {TAction::EditRecord, "editRecordAction", "Edit record...", "Edit record", {}, "EditPass16"},
      {TAction::Delete, "deleteAction", "Delete", "Delete", QKeySequence::Delete, "Delete16"},
      {TAction::NewFolder, "newFolderAction", "New folder", "New folder", QKeySequence(QStringLiteral("Ctrl+Shift+N")), "NewFolder16"},
      {TAction::RenameFolder, "renameFolderAction", "Rename folder", nullptr, QKeySequence(Qt::Key_F2), nullptr},
      {TAction::FolderProperties, "folderPropertiesAction", "Folder properties...", nullptr, {}, nullptr},
      {TAction::Options, "optionsAction", "Options...", nullptr, QKeySequence::Preferences, nullptr},
      {TAction::Switch, "switchAction", "Switch", nullptr, QKeySequence(Qt::Key_F6), nullptr},
      {TAction::Copy, "copyAction", "Copy", nullptr, QKeySequence::Copy, nullptr},
      {TAction::Cut, "cutAction", "Cut", nullptr, QKeySequence::Cut, nullptr},
      {TAction::Paste, "pasteAction", "Paste", nullptr, QKeySequence::Paste, nullptr},
      {TAction::Undo, "undoAction", "Undo", nullptr, QKeySequence::Undo, nullptr},
      {TAction::ActionLog, "actionLogAction", "Action log...", nullptr, {}, nullptr},
      {TAction::LogonAsUser, "logonAction", "Logon as user...", nullptr, {}, nullptr},
      {TAction::Logoff, "logoffAction", "Logoff %s...", nullptr, {}, nullptr},
      {TAction::SetupColumns, "setupColumnsAction", "Setup columns...", nullptr, {}, nullptr},
      {TAction::CustomizeFields, "customizeFieldsAction", "Customize fields...", nullptr, {}, nullptr},
      {TAction::Search, "searchAction", "Search...", "Search", QKeySequence::Find, "Search16"},
      {TAction::About, "aboutAction", "About...", nullptr, {}, nullptr},
  };
  // Only the count is checked. Each spec is stored at its own action's index, so the order of the
  // array need not follow the enum.
  static_assert(std::size(specs) == static_cast<std::size_t>(TAction::Count));

  TActionTable table;
  for (const TActionSpec& spec : specs) {
    const QString caption = Tr(spec.caption);
    // A default hint drops the three dots, so "New database..." gives "New database". The removal
    // runs on the translated caption, so it only takes effect when the translation keeps the three
    // dots.
    const QString hint = spec.hint ? Tr(spec.hint) : QString(caption).remove(QStringLiteral("..."));
    table.commands[static_cast<std::size_t>(spec.action)] =
        Make(window, spec.objectName, caption, hint, spec.shortcut, spec.image);
  }

  table.refresh = Make(window, "refreshAction", Tr("Refresh"), Tr("Refresh"), QKeySequence::Refresh, "Refresh16");
  table.exit = Make(window, "exitAction", Tr("Exit"), Tr("Exit"), QKeySequence(QStringLiteral("Ctrl+Q")), nullptr);
  // Exit takes the theme's application-exit icon instead of a toolbar image. QIcon::fromTheme
  // gives an empty icon when the theme has none.
  table.exit->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
  table.copyUserName = Make(window, "copyUserNameAction", Tr("Copy user name"), Tr("Copy user name"),
                            QKeySequence(QStringLiteral("Ctrl+B")), nullptr);
  table.copyPassword = Make(window, "copyPasswordAction", Tr("Copy password"), Tr("Copy password"),
                            QKeySequence(QStringLiteral("Ctrl+U")), "CopyPass16");
  table.softKey = Make(window, "softKeyAction", Tr("Action"), Tr("Action"), {}, nullptr);
  return table;
}

void ApplyEnabling(const TActionTable& table, const TEnabledActions& enabled) {
  // Index i of enabled.enabled is taken to be the same TAction as index i of the table's commands.
  for (std::size_t i = 0; i < table.commands.size(); ++i) table.commands[i]->setEnabled(enabled.enabled[i]);
  // Replaces the "Logoff %s..." text set at build time. The tooltip and status tip keep the hint
  // built from that template.
  table[TAction::Logoff]->setText(QString::fromStdString(enabled.logoffCaption));
  // CopyFieldEnabled is asked with false for the user-name action and with true for the password
  // action.
  table.copyUserName->setEnabled(enabled.CopyFieldEnabled(false));
  table.copyPassword->setEnabled(enabled.CopyFieldEnabled(true));
}

// With no database selected, the command is New database. With one selected, it is Switch when the
// database is open, else Open; for example, (true, false) gives Open.
TAction MirroredAction(bool databaseSelected, bool open) {
  if (!databaseSelected) return TAction::NewDatabase;
  return open ? TAction::Switch : TAction::Open;
}

}  // namespace corvane
