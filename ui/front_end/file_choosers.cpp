/*
 * Wraps QFileDialog for choosing files to open, a file to save and a folder. Prepare sets the
 * title, object name and start folder. Run shows the dialog modally and converts the selected
 * paths to UTF-8, giving nullopt on Cancel or an empty selection. The save and folder choosers
 * return the first path.
 */
#include "ui/front_end/file_choosers.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"

namespace corvane {

namespace {

void Prepare(QFileDialog& dialog, const std::string& title, const std::string& startFolder) {
  dialog.setWindowTitle(Text(title));
  dialog.setObjectName(QStringLiteral("fileChooser"));
  dialog.setAccessibleName(Text(title));
  // An empty start folder leaves the directory Qt picks by default.
  if (!startFolder.empty()) dialog.setDirectory(Text(startFolder));
}

std::optional<std::vector<std::string>> Run(QFileDialog& dialog) {
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> paths;
  for (const QString& path : dialog.selectedFiles()) paths.push_back(Utf8(path));
  // An accepted dialog with no selection also gives nullopt, so callers taking front() always have
  // an element.
  if (paths.empty()) return std::nullopt;
  return paths;
}

}  // namespace

QStringList NameFilters(const std::vector<TFileFilter>& filters) {
  // Matches one parenthesised group at the end of a name, with the spaces around it. It is removed
  // because the pattern list is rebuilt from `patterns`, which would otherwise show twice.
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  QStringList result;
  for (const TFileFilter& filter : filters) {
    QStringList patterns;
    // Splits on ';', skips empty parts and trims each one. For example, "Images (*.png, *.svg)"
    // with "*.png;*.svg" becomes "Images (*.png *.svg)".
    for (const QString& pattern : Text(filter.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      patterns << (trimmed == QLatin1StringView("*.*") ? QStringLiteral("*") : trimmed);
    }
    // A filter left with no patterns is dropped altogether.
    if (patterns.isEmpty()) continue;
    QString name = Text(filter.name);
    name.remove(trailingPatterns);
    result << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

std::optional<std::vector<std::string>> RunOpenFileDialog(const TFileChoice& choice, bool several, QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, choice.title, choice.startFolder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilters(NameFilters(choice.filters));
  return Run(dialog);
}

std::optional<std::string> RunSaveFileDialog(const TFileChoice& choice, QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, choice.title, choice.startFolder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(NameFilters(choice.filters));
  // Qt appends the default extension when the chosen name has none.
  dialog.setDefaultSuffix(Text(choice.defaultExtension));
  if (!choice.fileName.empty()) dialog.selectFile(Text(choice.fileName));
  std::optional<std::vector<std::string>> paths = Run(dialog);
  if (!paths) return std::nullopt;
  return paths->front();
}

std::optional<std::string> RunFolderDialog(const TFolderChoice& choice, QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, choice.title, choice.startFolder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  std::optional<std::vector<std::string>> paths = Run(dialog);
  if (!paths) return std::nullopt;
  return paths->front();
}

}  // namespace corvane
