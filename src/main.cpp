/*
 * Starts the application. Requests for help or for the version are answered on standard output
 * before any window system is touched. Otherwise it builds the Qt application, registers the
 * defaults and loads the stored preferences, creates the shell, update checker, quote service,
 * contacts and document controller, and wires the document controller's signals to the others.
 * File arguments left after the toolkit's own options open at launch. When the event loop ends,
 * changed preferences are saved, and the loop's result becomes the exit code.
 */
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/DocumentController.h"
#include "app/UpdateCheckWindow.h"
#include "business/BusinessArgumentClasses.h"
#include "business/BusinessDefaults.h"
#include "document/arguments/ArgumentClassRegistry.h"
#include "document/app/CommandLine.h"
#include "document/app/GXApplicationDelegate.h"
#include "document/app/ProductInfo.h"
#include "import/StockQuoteService.h"
#include "platform/core/contacts_provider.h"
#include "platform/core/alerts.h"
#include "platform/core/user_defaults.h"
#include "platform/core/preferences_autosave.h"
#include "platform/core/user_defaults_store.h"
#include "platform/gui/application_icon.h"
#include "platform/gui/qt_alert_presenter.h"
#include "platform/gui/qt_dispatcher.h"
#include "ui/ApplicationShell.h"

int main(int argc, char* argv[])
{
    // Answered before the application exists: they need no display.
    const ch::CommandLine commandLine =
        ch::readCommandLine(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
    if (commandLine.action == ch::CommandLine::Action::ShowHelp) {
        std::cout << ch::usageText() << std::flush;
        return 0;
    }
    if (commandLine.action == ch::CommandLine::Action::ShowVersion) {
        std::cout << ch::versionText() << std::flush;
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Countinghouse");
    QApplication::setApplicationVersion(QString::fromUtf8(ch::kRunningVersion.data(),
                                                          qsizetype(ch::kRunningVersion.size())));
    // The desktop matches the windows to the installed menu entry and icon.
    QApplication::setDesktopFileName("countinghouse");
    QApplication::setWindowIcon(ch::applicationIcon());

    // Registration comes before store.load, so the registered defaults are already in place when
    // the stored values are read into the same object.
    ch::UserDefaults& defaults = ch::UserDefaults::standard();
    ch::GXApplicationDelegate::initialize(defaults);
    ch::business::registerBusinessDefaults(defaults);
    ch::business::registerBusinessArgumentClasses(ch::ArgumentClassRegistry::shared());
    ch::UserDefaultsStore store;
    store.load(defaults);

    ch::QtDispatcher dispatcher;
    ch::QtAlertPresenter alerts;
    // Locals are destroyed in reverse order of declaration, so documents goes before the shell,
    // the dispatcher and the defaults it was given.
    ch::ScopedAlertPresenter scopedAlerts(alerts);

    // Written as they change: a killed program keeps them too.
    ch::PreferencesAutosave preferencesAutosave(defaults, store, dispatcher);
    ch::ApplicationShell shell(defaults, dispatcher, &store);
    ch::UpdateChecker updates(defaults, dispatcher, [&shell] { return shell.delegate().welkomSchermIsOpen(); });
    // True for a check the user asks for, against the false passed at launch.
    QObject::connect(&shell, &ch::ApplicationShell::updateCheckRequested, &updates, [&updates] { updates.check(true); });
    ch::StockQuoteService quotes(defaults);
    ch::VCardFolderContacts contacts(ch::VCardFolderContacts::defaultFolder());
    ch::DocumentController documents(defaults, dispatcher, &quotes, &contacts);
    shell.setDocumentHost(&documents);
    QObject::connect(&documents, &ch::DocumentController::documentsChanged, &shell,
                     &ch::ApplicationShell::documentsChanged);
    QObject::connect(&documents, &ch::DocumentController::updateCheckRequested, &updates,
                     [&updates] { updates.check(true); });
    QObject::connect(&documents, &ch::DocumentController::aboutRequested, &shell, &ch::ApplicationShell::doSplash);
    // Queued, so the application quits from the event loop after the emitting call returns, not
    // inside the document controller's own call.
    QObject::connect(&documents, &ch::DocumentController::quitAccepted, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&documents, &ch::DocumentController::preferencesRequested, &shell,
                     &ch::ApplicationShell::showPreferences);
    // The toolkit has taken its own options out of the arguments by now.
    QStringList arguments = QApplication::arguments();
    // Drops the program path; the rest is read again only for its files.
    arguments.removeFirst();
    std::vector<std::string> left;
    for (const QString& argument : arguments) left.push_back(argument.toStdString());
    QStringList files;
    for (const std::string& file : ch::readCommandLine(left).files) files.append(QString::fromStdString(file));
    shell.showSplash();
    shell.launch(files);
    // At launch the check speaks only when there is a new version to show.
    updates.check(false);

    const int result = app.exec();
    std::string error;
    // A failed save only prints a warning; the exit code is still the event loop's.
    if (!store.saveIfChanged(defaults, &error))
        qWarning("Countinghouse: the preferences could not be saved: %s", error.c_str());
    return result;
}
