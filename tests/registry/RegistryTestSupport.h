/*
 * Lets tests run registry code without an installer database or running peers. MemoryConnector
 * supplies records and group entries from plain vectors and logs what is registered, while
 * FakeEndpointServices answers probes and pings from its public fields and logs the requests. Both
 * are steered by setting fields before the code under test runs and are read afterwards. The scope
 * classes, like the fake services, change process-wide state and clear it on destruction instead
 * of restoring an earlier value, so two of a kind must not be nested.
 */
#pragma once
#include "TressilTalkConnector.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkSpecifier.h"

#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace registry_test {

using VlObjects::SoString;
using VlObjects::TRConnectorAppInfo;
using Specifier = VlObjects::TressilTalk::Specifier;

// Built from pointer and length, so a zero character inside the text doesn't cut it short.
inline std::string str(const SoString& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

// With the default empty path the record exists but does not count as installed.
inline TRConnectorAppInfo record(const char* specifier, const char* path = "")
{
    TRConnectorAppInfo r;
    r.mSpecifier.assign(specifier);
    r.mPath.assign(path);
    return r;
}

// A registry backend held in memory: the records and group entries a test gives it, and
// what was registered through it.
class MemoryConnector : public VlObjects::TressilTalkConnector {
public:
    explicit MemoryConnector(const char* appSpecifier = "host-1.0", const char* name = "memory")
        : TressilTalkConnector(SoString(appSpecifier)), mName(name)
    {
    }
    ~MemoryConnector() override { clearCache(); }

    using TressilTalkConnector::registerApplication;
    using TressilTalkConnector::unregisterApplication;

    // Registered applications with only a specifier get a path, so that they count as
    // installed.
    void add(const char* specifier) { records.push_back(record(specifier, "/Applications/App.app")); }
    // Takes the record as it is, so a test can leave the path empty or fill further fields.
    void add(const TRConnectorAppInfo& r) { records.push_back(r); }
    // An entry reads group/version/specifier, such as "qs/3/app-2.0".
    void addGroup(const char* entry) { groups.emplace_back(entry); }
    // Needed after records or groups change once a query has loaded them; the next query then
    // calls initLists again.
    void reload() { clearCache(); }

    bool initLists(VlObjects::TRConnectorAppInfoList& list, VlObjects::SoVector<SoString>& groupList) override
    {
        ++loads;
        // Hands out new copies, so the vectors stay the source for later loads.
        for (const TRConnectorAppInfo& r : records)
            list.append(new TRConnectorAppInfo(r));
        for (const std::string& g : groups)
            groupList.append(new SoString(g.c_str()));
        // The lists are filled even when failure is answered, so a caller can't tell a failed load
        // by empty lists.
        return loadSucceeds;
    }
    bool registerApplication(const TRConnectorAppInfo& r) override
    {
        // Logged whatever the answer, as specifier|path|display name. The record is not added to
        // records, so registering alone doesn't make an application known here.
        registered.push_back(str(r.mSpecifier) + "|" + str(r.mPath) + "|" + str(r.mDisplayName));
        return registerSucceeds;
    }
    bool unregisterApplication(const TRConnectorAppInfo&) override { return true; }
    bool addToGroup(const Specifier& specifier, const SoString& group, const SoString* version) override
    {
        // A null version is logged as "-", which keeps it apart from an empty one: "qs/-/app-1.0"
        // against "qs//app-1.0".
        addedToGroups.push_back(str(group) + "/" + (version ? str(*version) : "-") + "/" + str(specifier));
        return true;
    }
    bool removeFromGroup(const Specifier&, const SoString&, const SoString*) override { return true; }
    SoString getName() const override { return SoString(mName.c_str()); }

    std::vector<TRConnectorAppInfo> records;
    std::vector<std::string> groups;
    std::vector<std::string> registered;
    std::vector<std::string> addedToGroups;
    bool loadSucceeds = true;
    bool registerSucceeds = true;
    int loads = 0;

private:
    std::string mName;
};

// The messaging context as the registry sees it: a shared context with an own name,
// peers that answer probes and pings as the test says.
class FakeEndpointServices : public TressilTalkUtils::EndpointServices {
public:
    FakeEndpointServices() { set(this); }
    ~FakeEndpointServices() override { set(nullptr); }

    bool hasSharedContext() override { return context; }
    SoString getSharedAppName() override { return SoString(context ? ownName.c_str() : ""); }
    bool getProbeIdentity(SoString& name, unsigned long& serial) override
    {
        // Without a context, name and serial are left untouched.
        if (!context)
            return false;
        name.assign(ownName.c_str());
        serial = 1;
        return true;
    }
    bool probe(const SoString&, const SoString& target, const SoString&, unsigned long) override
    {
        probes.push_back(str(target));
        // The whole target must match: "app-1.0#thread" in running does not answer a probe of
        // "app-1.0".
        return running.count(str(target)) > 0;
    }
    SoString threadPing(const SoString& target, const SoString& key, long, const SoString& body) override
    {
        pings.push_back(str(target) + " " + str(key) + " " + str(body));
        // Runs before the answer is chosen, so the hook can still change status or the info texts
        // for this very ping.
        if (onPing)
            onPing();
        // The STATUS key decides before the body is looked at; for other keys the body "context"
        // selects contextInfo and anything else threadInfo.
        if (str(key) == "STATUS")
            return SoString(status.c_str());
        return SoString((str(body) == "context" ? contextInfo : threadInfo).c_str());
    }
    SoString getMainEndpointName() override { return SoString(mainEndpoint.c_str()); }

    bool context = true;
    std::string ownName = "host-1.0";
    std::string mainEndpoint;
    // Targets whose probes are accepted, such as "app-1.0#thread".
    std::set<std::string> running;
    std::string status = "IDLE";
    std::string contextInfo;
    std::string threadInfo;
    std::vector<std::string> probes;
    std::vector<std::string> pings;
    // A plain function pointer: a lambda given here can't capture, so it has to reach the test's
    // state some other way.
    void (*onPing)() = nullptr;
};

// Installs a connector as the process's for the scope.
class InstalledConnector {
public:
    explicit InstalledConnector(VlObjects::TressilTalkConnector* connector)
    {
        VlObjects::TressilTalkConnector::set(connector);
    }
    // Uninstalls without deleting; the registry keeps the connector until its shut-down.
    ~InstalledConnector() { VlObjects::TressilTalkConnector::set(nullptr); }
};

// Sets the user's locale for the scope.
class Locale {
public:
    // LC_ALL overrides the other locale variables, so the machine's own settings don't affect the
    // result.
    explicit Locale(const char* name) { setenv("LC_ALL", name, 1); }
    ~Locale() { unsetenv("LC_ALL"); }
};

}  // namespace registry_test
