/*
 * Runs the windowed part of the program. It names the Qt application, installs the Qt front end
 * for the main window, and attaches the instance listener and the activity filter. It then runs
 * the event loop, and clears what still points at the window before the locals go.
 */
#include "ui/application/program.h"

#include <QApplication>

#include "app/front_end/front_end.h"
#include "app/main_window/messages.h"
#include "ui/application/activity_filter.h"
#include "ui/application/instance_listener.h"
#include "app/session/properties.h"
#include "ui/front_end/qt_front_end.h"
#include "ui/main_window/main_window.h"
#include "ui/resources/image_list.h"

namespace corvane {

int RunWindow(int& argc, char** argv, TInstanceServer instance, const std::optional<std::string>& file) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("corvane"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(smainwindow_caption.data(), smainwindow_caption.size()));
  QApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
  QApplication::setWindowIcon(ApplicationIcon());

  TQtFrontEnd frontEnd;
  TFrontEndInstallation installed(frontEnd);
  TMainWindow window;
  frontEnd.SetMainWindow(&window, &window);
  TInstanceListener listener(std::move(instance), window);
  TActivityFilter activity;
  // Installed on the application object, the filter sees the events of every object in the
  // process, not only those of the main window.
  application.installEventFilter(&activity);

  window.show();
  // After the window's own start-up step, which is posted first.
  if (file) QMetaObject::invokeMethod(&window, [&window, &file] { window.ShowFile(*file); }, Qt::QueuedConnection);
  const int code = QApplication::exec();
  // The window is declared after the front end, so it is destroyed first. Clearing the properties
  // editor and the front end's window pointers here means neither keeps a reference to it.
  SetDatabasePropertiesEditor({});
  frontEnd.SetMainWindow(nullptr, nullptr);
  return code;
}

}  // namespace corvane
