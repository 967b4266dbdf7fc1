// Launching registered applications, bringing them to the front, and listing suite
// applications that run without being installed.
#include "TressilTalkConnector.h"

#include "ObjectLock.h"
#include "TressilTalkAlias.h"
#include "TressilTalkLauncher.h"
#include "TressilTalkPlatformUtils.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkSuiteApplications.h"

#include <cstring>

namespace VlObjects {

namespace {

const char* const kDeveloperApp = "DeveloperApp";
const char* const kRunningPath = "(running)";

// A "DeveloperApp" alias beside the registered application is started in its place.
// A web address has no folder to look in.
SoString developerRedirect(const SoString& path)
{
    if (std::strncmp(path.text(), "https://", 8) == 0)
        return path;
    const SoString separator = TressilTalkUtils::getFolderSeparator();
    const char* last = nullptr;
    for (const char* hit = std::strstr(path.text(), separator.text()); hit != nullptr;
         hit = std::strstr(hit + 1, separator.text()))
        last = hit;
    if (last == nullptr)
        return path;
    // The text up to and including the last separator is kept, so with "/" as separator
    // "/Apps/Kod" leads to "/Apps/DeveloperApp".
    SoString alias(path.text(), last - path.text() + separator.length());
    alias << kDeveloperApp;
    if (!TressilTalkUtils::fileExists(alias))
        return path;
    const SoString resolved = TressilTalkUtils::resolveAlias(alias);
    // An alias whose destination does not exist leaves the registered path in use.
    return TressilTalkUtils::fileExists(resolved) ? resolved : path;
}

}  // namespace

// Copies the record under the lock, starts the application without it, then locks again to note
// the process id. False means there was no record, no path or no successful start; once the
// application has started the result is true, even if the list is gone by then.
bool TressilTalkConnector::launchTarget(
    const SoString& target, const SoString& parameters, bool foreground, TressilTalkContext*)
{
    TRConnectorAppInfo record;
    {
        ObjectLock lock(this);
        const TRConnectorAppInfoList* list = getAppInfoList();
        if (list == nullptr || !list->find(target, record, nullptr))
            return false;
    }
    if (record.mPath.length() == 0)
        return false;
    const SoString path = developerRedirect(record.mPath);

    // No lock while the application starts: it may take its time.
    unsigned long pid = 0;
    const bool launched
        = TressilTalkUtils::Launcher::launch(target, path, parameters.length() > 0 ? &parameters : nullptr,
            foreground ? TressilTalkUtils::Launcher::kForeground : TressilTalkUtils::Launcher::kBackground, &pid);
    if (!launched)
        return false;

    const TressilTalk::Specifier targetSpec(target.text(), false);
    ObjectLock lock(this);
    // The list is fetched again because the lock was released during the launch, and the pointer
    // from before may no longer be valid.
    TRConnectorAppInfoList* list = getAppInfoList();
    if (list == nullptr)
        return true;
    // The connector's lock is taken before the list's. Code that needs both must keep this order,
    // or two threads can block each other.
    ObjectLock listLock(list);
    if (targetSpec.instance().length() == 0) {
        list->setProcessID(target, pid);
        return true;
    }
    // A new instance of a registered application gets a record of its own.
    const TRConnectorAppInfo* found = list->find(targetSpec, nullptr);
    // Only a record whose text equals the target exactly may take the new process id. Otherwise
    // the id of another instance would be overwritten.
    if (found != nullptr && found->mSpecifier.compare(targetSpec.text()) == 0) {
        list->setProcessID(targetSpec, pid);
        return true;
    }
    // The copy keeps the path and other details of the registered application; only the specifier
    // and the process id differ.
    TRConnectorAppInfo* instance = new TRConnectorAppInfo(record);
    instance->mSpecifier = targetSpec;
    instance->mProcessID = pid;
    list->append(instance);
    return true;
}

// Does nothing when there is no list, the target gives an empty specifier or no record is found.
void TressilTalkConnector::bringToFront(const SoString& target, TressilTalkContext*) const
{
    ObjectLock lock(this);
    const TRConnectorAppInfoList* list = getAppInfoList();
    if (list == nullptr)
        return;
    const TressilTalk::Specifier candidate(target.text(), true);
    TRConnectorAppInfo record;
    if (candidate.length() > 0 && list->find(candidate, record, nullptr))
        TressilTalkUtils::Launcher::bringToFront(record.mPath, TressilTalkUtils::Launcher::kSearchByBundleLocation);
}

// Tries each suite application under the current locale, whatever locale its table entry names.
// The result tells whether this call registered at least one of them.
bool TressilTalkConnector::registerRunningApps()
{
    ObjectLock lock(this);
    const SoString locale = TressilTalkUtils::getCurrentLocale();
    bool found = false;
    for (const char* text : kRunningSuiteApplications) {
        TressilTalk::Specifier candidate(text, false);
        if (candidate.locale().compare(locale.text()) != 0)
            candidate
                = TressilTalk::Specifier(TressilTalk::Specifier::compose(candidate.appName(), candidate.instance(),
                                             candidate.version(), locale, candidate.suffix())
                                             .text(),
                    false);
        // An application that already has a path is left alone, so its record is not replaced by
        // one whose path is just "(running)".
        if (!candidate.isInstalled() && candidate.isRunning()) {
            registerApplication(candidate, SoString(kRunningPath), nullptr, false, true);
            found = true;
        }
    }
    return found;
}

}  // namespace VlObjects
