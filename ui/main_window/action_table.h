#pragma once
// The main window's actions: one QAction per command of app/main_window/
// action_enabling.h with its caption, hint, keyboard shortcut and toolbar
// image, and the actions of the window itself (refresh, exit, the copies of
// the user name and the password, the soft key). The window connects their
// handlers and puts them into its menus, toolbar and pop-up menus.

#include <QAction>

#include <array>

#include "app/main_window/action_enabling.h"

namespace corvane {

struct TActionTable {
  std::array<QAction*, static_cast<std::size_t>(TAction::Count)> commands{};
  QAction* refresh = nullptr;
  QAction* exit = nullptr;
  QAction* copyUserName = nullptr;  // Ctrl+B
  QAction* copyPassword = nullptr;  // Ctrl+U
  // "Action": mirrors "New database...", "Open" or "Switch" (MirroredAction).
  QAction* softKey = nullptr;

  QAction* operator[](TAction action) const { return commands[static_cast<std::size_t>(action)]; }
};

// Makes every action as a child of `window`, with its shortcut active
// wherever the focus is in the window.
TActionTable BuildActionTable(QWidget& window);

// Enables the commands as `enabled` says and gives "Logoff %s..." its
// caption. The copies of user name and password follow their fields' rules
// (whether the focused record has such a field is the caller's to add).
void ApplyEnabling(const TActionTable& table, const TEnabledActions& enabled);

// The command the soft key runs now: "New database..." with no database
// selected, "Open" for a closed one, "Switch" for an open one.
TAction MirroredAction(bool databaseSelected, bool open);

}  // namespace corvane
