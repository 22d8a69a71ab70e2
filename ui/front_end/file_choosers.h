#pragma once
// The file and folder choosers of the front end, on Qt's file dialog.

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/front_end/front_end.h"

class QWidget;

namespace corvane {

// The file dialog's name filters for `filters`: "Backup files (*.cvb)" with
// "*.cvb" gives "Backup files (*.cvb)"; "All files (*.*)" with "*.*" gives
// "All files (*)", since every file is meant, also one without a dot.
QStringList NameFilters(const std::vector<TFileFilter>& filters);

std::optional<std::vector<std::string>> RunOpenFileDialog(const TFileChoice& choice, bool several, QWidget* parent);
std::optional<std::string> RunSaveFileDialog(const TFileChoice& choice, QWidget* parent);
std::optional<std::string> RunFolderDialog(const TFolderChoice& choice, QWidget* parent);

}  // namespace corvane
