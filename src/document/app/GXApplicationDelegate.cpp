/*
 * Carries out launch: it registers the defaults, finds the import-definition folder and answers
 * the host's launch calls. application() sets mDocumentWasOpened, which keeps
 * applicationDidFinishLaunching from offering the start-up choice. The choice's code comes back
 * through sheetDidEnd. Each code is dispatched to a method that acts through ApplicationHost and
 * the user defaults.
 */
#include "document/app/GXApplicationDelegate.h"

#include "document/app/ApplicationDefaults.h"
#include "document/app/ApplicationSupportFolder.h"
#include "document/app/ProductInfo.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/user_defaults.h"

namespace ch {

void GXApplicationDelegate::initialize(UserDefaults& defaults)
{
    registerApplicationDefaults(defaults);
}

std::optional<std::filesystem::path> GXApplicationDelegate::getApplicationSupportFolder(ApplicationHost& host)
{
    const std::optional<std::filesystem::path> base = applicationSupportBase();
    // Without a base folder the error is shown, the host is asked to end, and none is returned so
    // the caller goes no further.
    if (!base) {
        alertPresenter().showError({0, localized("Alert"), localized("Can't find application support folder"),
                                    localized("Quit"), ""});
        host.terminate();
        return std::nullopt;
    }
    SupportFolder folder = prepareImportDefinitionFolder(*base);
    // A folder that could not be made is reported but is not fatal: its path is still returned.
    if (!folder.creationError.empty())
        alertPresenter().showError({0, "", folder.path.string() + ": " + folder.creationError, localized("Ok"), ""});
    return folder.path;
}

GXApplicationDelegate::GXApplicationDelegate(ApplicationHost& host, UserDefaults& defaults)
    : mHost(host), mDefaults(defaults)
{
}

void GXApplicationDelegate::application(const std::string& path)
{
    mDocumentWasOpened = true;
    mHost.openFile(path);
}

bool GXApplicationDelegate::applicationShouldOpenUntitledFile() const
{
    return !mDefaults.boolForKey(kShowStartupChoiceKey);
}

bool GXApplicationDelegate::applicationOpenUntitledFile()
{
    if (!mDefaults.boolForKey(kShowLastDocumentAtStartupKey))
        return false;
    return openLastSaved(true);
}

void GXApplicationDelegate::applicationDidFinishLaunching()
{
    if (!mDefaults.boolForKey(kShowStartupChoiceKey) || mDocumentWasOpened)
        return;
    // Set before the choice begins, so the flag is already true while it runs; sheetDidEnd clears
    // it.
    mWelkomSchermIsOpen = true;
    mHost.beginStartupChoice();
}

void GXApplicationDelegate::sheetDidEnd(int returnCode)
{
    mWelkomSchermIsOpen = false;
    // Codes outside the enum, such as 0 or 1, do nothing. OpenRecent and LastOpenedDocument both
    // open the last saved file, keeping its key.
    switch (StartupChoice(returnCode)) {
    case StartupChoice::NewDocument: makeEmptyDocument(); break;
    case StartupChoice::OpenRecent: openLastSavedFile(); break;
    case StartupChoice::NewDocumentWithoutAssistant: makeEmptyDocumentWithoutAssistant(); break;
    case StartupChoice::VisitCommunity: browseCommunity(); break;
    case StartupChoice::LastOpenedDocument: openLastSavedFile(); break;
    case StartupChoice::SelectExistingDocument: selectDocument(); break;
    default: break;
    }
}

bool GXApplicationDelegate::openLastSavedFile()
{
    return openLastSaved(false);
}

bool GXApplicationDelegate::openLastSaved(bool forgetFirst)
{
    // An empty or unset key means there is nothing to open, and false is returned without touching
    // the host.
    const std::string path = mDefaults.stringForKey(kLastSavedDocumentKey);
    if (path.empty())
        return false;
    if (forgetFirst)
        mDefaults.set(std::string(kLastSavedDocumentKey), Value(""));
    mHost.openFile(path);
    return true;
}

bool GXApplicationDelegate::reopenLastSavedDocument()
{
    // Answers true whether or not a last saved document existed.
    openLastSavedFile();
    return true;
}

bool GXApplicationDelegate::selectDocument()
{
    mHost.openDocument();
    return true;
}

bool GXApplicationDelegate::makeEmptyDocument()
{
    // Written before newDocument, which reads this key to decide whether to show the assistant;
    // the value stays for later documents.
    mDefaults.set(std::string(kShowNewDocumentAssistantKey), Value(true));
    mHost.newDocument();
    return true;
}

bool GXApplicationDelegate::makeEmptyDocumentWithoutAssistant()
{
    mDefaults.set(std::string(kShowNewDocumentAssistantKey), Value(false));
    mHost.newDocument();
    return true;
}

bool GXApplicationDelegate::browseCommunity()
{
    mHost.openURL(std::string(kCommunityPage));
    return true;
}

} // namespace ch
