// The registry's part of the messaging diagnostics tree.
#include "TressilTalkConnector.h"

#include "ObjectLock.h"
#include "TressilTalkConstants.h"
#include "TressilTalkEndpointServices.h"
#include "TressilTalkInfoLine.h"
#include "TressilTalkSpecifier.h"

#include <cstring>

namespace VlObjects {

namespace {

// Handed to both pings of a running peer, the one for its context and the one for its thread.
const long kInfoPingSeconds = 10;

// Writes path, node flag, label and value, each ended by a semicolon: "/d/targets", true,
// "Targets" and "3" give "/d/targets;1;Targets;3;". Nothing is escaped, so the texts must hold no
// semicolon or line feed.
void appendLine(SoString& out, const SoString& path, bool node, const char* label, const SoString& value)
{
    out << path << ';' << (node ? '1' : '0') << ';' << label << ';' << value << ';' << '\n';
}

const char* onOff(bool on)
{
    return on ? "ON" : "OFF";
}

// What the registry says of one application, read under its lock.
struct ApplicationFacts {
    // The facts are held as values, so they can still be read after the connector's lock is
    // released.
    SoString specifier;
    SoString group;
    SoString path;
    SoString displayName;
    bool authentication = true;
    bool digest = true;
    bool vdbg = false;
    SoString bundleIdentifier;
    // Basename, dot and extension; stays empty for a record without a basename.
    SoString exeName;
};

// Appends the lines of an information text (as read, with its line feed) under prefix;
// skip tells the lines to leave out.
template <class Skip>
void mergeInfo(SoString& out, const SoString& prefix, const SoString& info, Skip skip)
{
    const char* line = info.text();
    const char* end = info.text() + info.length();
    while (line < end) {
        // The search is bounded by the text's length, so a last line without a line feed is
        // handled too. For "a\nb" the first pass ends after the line feed; the second finds none,
        // runs to the end and has the line feed added below.
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        const char* next = lineEnd != nullptr ? lineEnd + 1 : end;
        SoString path, label, value;
        bool hasChildren = false;
        // A line that cannot be parsed is dropped. The parse must come first, as it supplies the
        // path and label that skip looks at.
        if (TressilTalkUtils::parseInfoLine(line, path, label, value, hasChildren) != nullptr && !skip(path, label)) {
            out << prefix;
            // The line is copied as it was read, not rebuilt from its parsed fields. As a line
            // starts with its path, writing the prefix in front is enough to move it below another
            // node.
            out.append(line, next - line);
            if (lineEnd == nullptr)
                out << '\n';
        }
        line = next;
    }
}

// What the registry says of every registered application, read under the connector's lock.
void collectFacts(const TressilTalkConnector& connector, SoVector<ApplicationFacts>& facts)
{
    const int count = connector.getNumberOfRegisteredApplications();
    // Starts at 0, so the own application is not added separately through index -1.
    for (int i = 0; i < count; ++i) {
        // Ownership passes to the vector's user: appendDiagnostics deletes these objects once
        // their lines are written.
        ApplicationFacts* app = new ApplicationFacts();
        const TressilTalk::Specifier s(connector.getApplicationSpecifier(i).text(), false);
        app->specifier = s;
        app->group = s.group(nullptr);
        app->path = s.getApplicationPath(nullptr);
        app->displayName = connector.getDisplayName(s.appName(), s.version(), s.locale());
        app->authentication = connector.getMessageAuthentication(s);
        app->digest = connector.getMessageDigest(s);
        app->vdbg = connector.supportsVDBG(s);
        app->bundleIdentifier = connector.getBundleIdentifier(s);
        const SoString basename = connector.getExecutableBasename(s);
        if (basename.length() > 0)
            app->exeName << basename << '.' << connector.getExecutableExtension(s);
        facts.append(app);
    }
}

// The group lines: one node per group folder, one leaf per member.
void appendGroups(const SoVector<SoString>* groups, const SoString& groupsPath, SoString& groupLines)
{
    // No list and an empty list look the same in the tree: a single leaf instead of a node.
    if (groups == nullptr || groups->count() == 0) {
        appendLine(groupLines, groupsPath, false, "Groups", SoString("(no groups defined)"));
        return;
    }
    SoString count;
    count << groups->count();
    appendLine(groupLines, groupsPath, true, "Groups", count);
    // A folder's node line is written when the folder differs from the one before, so the members
    // of one group version must be adjacent for it to appear once. The first entry always gets
    // one, since its path is never empty.
    SoString previous;
    for (long i = 0; i < groups->count(); ++i) {
        const SoString& entry = *groups->at(i);
        // Everything before the last slash names the folder, with its slashes removed so that it
        // stays one level of the tree: "suite/5.0/app" gives folder "suite5.0" and member "app".
        // An entry without a slash is all member and leaves the folder name empty.
        const char* last = std::strrchr(entry.text(), '/');
        const SoString member(last != nullptr ? last + 1 : entry.text());
        SoString dir;
        for (const char* c = entry.text(); last != nullptr && c < last; ++c)
            if (*c != '/')
                dir << *c;
        SoString node(groupsPath);
        node << '/' << dir;
        // Unlike the lines of appendLine, the node line has a further field after its empty value:
        // the first member listed in the folder.
        if (node.compare(previous.text()) != 0)
            groupLines << node << ";1;" << dir << ";;" << member << ";\n";
        groupLines << node << '/' << member << ";0;" << member << ";;\n";
        previous = node;
    }
}

// Where the lines of the installed and the running applications go.
struct TargetPaths {
    // Only applications that are not running are placed here; a running one appears under the
    // other path instead.
    SoString installed;
    SoString running;
};

// The lines of one application, with what a running one tells of its context and thread;
// true when it runs. Called without the connector's lock, since it may ping the peer.
bool appendApplication(SoString& out, const ApplicationFacts& app, const TargetPaths& paths, const SoString& sharedName,
    TressilTalkUtils::EndpointServices& services)
{
    const TressilTalk::Specifier s(app.specifier.text(), false);
    // Asked once and kept, so that the folder the lines go to and the count the caller makes from
    // the result cannot disagree.
    const bool isRunning = s.isRunning();
    const SoString status = isRunning ? s.status() : SoString();
    SoString base(isRunning ? paths.running : paths.installed);
    base << '/' << app.specifier;
    // The path is appended to the application's node as it is, so it has to begin with a slash.
    auto leaf = [&](const char* path, const char* label, const SoString& value) {
        SoString at(base);
        at << path;
        appendLine(out, at, false, label, value);
    };
    appendLine(out, base, true, app.specifier.text(), status);
    if (app.group.length() > 0)
        leaf("/group", "Group", app.group);
    leaf("/path", "Path", app.path);
    if (app.displayName.length() > 0)
        leaf("/displayname", "Display Name", app.displayName);
    leaf("/authentication", "MsgAuthentication", SoString(onOff(app.authentication)));
    leaf("/digest", "MsgDigest", SoString(onOff(app.digest)));
    leaf("/vdbg", "VDBG", SoString(onOff(app.vdbg)));
    if (app.bundleIdentifier.length() > 0)
        leaf("/bundleid", "BundleID", app.bundleIdentifier);
    // A status is fetched only for a running application, so the node written above is under
    // paths.running here, and the merged lines can go there too.
    if (status.length() > 0) {
        leaf("/status", "Status", status);
        // The application's node as the information texts name it. Put behind paths.running it
        // gives the same path as base, which makes the merged lines children of the node already
        // written.
        SoString root("/");
        root << app.specifier;
        const bool own = app.specifier.compare(sharedName.text()) == 0;
        SoString context, thread;
        // The own application's details are collected directly in this process; only other
        // applications are pinged.
        if (own) {
            services.appendContextDiagnostics(context, root);
            services.appendThreadDiagnostics(thread, root);
        } else {
            context = services.threadPing(app.specifier, SoString(TressilTalkData::kPingInfo), kInfoPingSeconds,
                SoString(TressilTalkData::kInfoContext));
            thread = services.threadPing(app.specifier, SoString(TressilTalkData::kPingInfo), kInfoPingSeconds,
                SoString(TressilTalkData::kInfoThread));
        }
        // Leaves out what would repeat the lines above, such as the application's node, its path
        // and its status, and also lines without a path. The thread text is merged unfiltered.
        mergeInfo(out, paths.running, context, [&](const SoString& path, const SoString& label) {
            return path.length() == 0 || path.compare(root.text()) == 0 || label.compare("Name") == 0
                || label.compare("Path") == 0 || label.compare("Status") == 0;
        });
        mergeInfo(out, paths.running, thread, [](const SoString&, const SoString&) { return false; });
    } else {
        leaf("/status", "Status", SoString("(not running)"));
    }
    if (app.exeName.length() > 0)
        leaf("/exename", "ExeName", app.exeName);
    return isRunning;
}

}  // namespace

void TressilTalkConnector::appendDiagnostics(SoString& out, const SoString& prefix) const
{
    SoString targets(prefix);
    targets << "/targets";
    SoString groupsPath(prefix);
    groupsPath << "/groups";

    // Collected under the lock; the running peers are asked after it is released, so
    // that no registry query waits for them.
    SoVector<ApplicationFacts> facts;
    // Filled while the lock is held but appended last, so the groups follow the targets in the
    // output.
    SoString groupLines;
    SoString name;
    {
        // The block ends the lock's scope. A call that may wait for a peer belongs after it, and
        // anything needed from the registry later has to be copied out within it.
        ObjectLock lock(this);
        name = getName();
        collectFacts(*this, facts);
        appendGroups(getGroupsCache(), groupsPath, groupLines);
    }

    TressilTalkUtils::EndpointServices& services = TressilTalkUtils::EndpointServices::get();
    const SoString sharedName = services.getSharedAppName();
    TargetPaths paths {targets, targets};
    paths.running << "/running";
    paths.installed << "/installed";

    SoString count;
    count << facts.count();
    appendLine(out, targets, true, "Targets", count);
    SoString connectorPath(targets);
    connectorPath << "/connector";
    appendLine(out, connectorPath, false, "Connector", name);
    // Both folder nodes must precede their children, but their counts are known only after the
    // loop. They are therefore written with 0 here and once more with the real numbers below.
    appendLine(out, paths.installed, true, "Installed", SoString("0"));
    appendLine(out, paths.running, true, "Running", SoString("0"));

    long runningCount = 0;
    for (long i = 0; i < facts.count(); ++i)
        runningCount += appendApplication(out, *facts.at(i), paths, sharedName, services) ? 1 : 0;
    // Taken before the loop below empties the vector, because the installed count still needs it.
    const long total = facts.count();
    while (facts.count() > 0)
        delete facts.removeAt(facts.count() - 1);

    SoString installedCount, runningCountText;
    // Running applications are not counted as installed: five registered with two running gives 3
    // and 2.
    installedCount << (total - runningCount);
    runningCountText << runningCount;
    appendLine(out, paths.installed, true, "Installed", installedCount);
    appendLine(out, paths.running, true, "Running", runningCountText);
    out << groupLines;
}

}  // namespace VlObjects
