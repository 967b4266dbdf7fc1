/*
 * Answers the class-level properties and functions that scripts reach through numeric member ids.
 * getStatic reads a property, put assigns one, and callStatic runs a function and leaves its
 * answer in the result variant. Text crosses the border through toMessaging on the way in and
 * setText on the way out. Questions to a running peer go through pingTarget, while questions about
 * installed applications go to a Specifier built from the argument or to the connector.
 */
#include <cstring>
#include <memory>

#include "TressilTalkConnector.h"
#include "TressilTalkConstants.h"
#include "TressilTalkContext.h"
#include "TressilTalkLiveObjectFactory.h"
#include "TressilTalkScriptText.h"
#include "TressilTalkSpecifier.h"
#include "TressilTalkTargets.h"
#include "TressilTalkThread.h"
#include "VlScript/Engine.h"
#include "VlScript/ScriptContainer.h"

namespace VlObjects {

using namespace VlCore;

namespace {

constexpr std::uint32_t kAppScriptTimeLimit = 10000;
// How long a status ping and an information ping wait for their answer, in seconds.
constexpr long kStatusPingWait = 2;
constexpr long kInfoPingWait = 10;

using ScriptText::toMessaging;

// The own endpoint name: the main endpoint's, or the shared one.
SoString ownSpecifier()
{
    // An endpoint that exists but has an empty name counts the same as no endpoint, so both cases
    // fall back to the shared name.
    TressilTalk* main = TressilTalk::get(TressilTalk::getSharedContext());
    SoString name = main != nullptr ? main->getAppName() : SoString();
    return name.length() != 0 ? name : TressilTalk::getSharedAppName();
}

SoString pingTarget(SoString const& target, SoString const& key, long seconds, SoString const& data)
{
    // Without a main thread the answer is an empty text, so a script cannot tell that case from an
    // empty reply.
    TressilTalkThread* thread = TressilTalkThread::getMainThread();
    return thread != nullptr ? thread->ping(target, key, seconds, data) : SoString();
}

// The argument's text, or the fallback when it was not passed.
SoString argumentOr(Array const& arguments, std::size_t index, SoString const& fallback)
{
    // Undefined alone selects the fallback. An empty string that was passed stays empty, which is
    // why kPing and kGetStatus test the length again afterwards.
    return arguments[index].isUndefined() ? fallback : toMessaging(arguments[index]);
}

void setText(Variant& result, SoString const& text)
{
    result.setString(ScriptText::toScript(text));
}

}  // namespace

// Returns 0 when the id was answered and -1 for an unknown id, in which case the result is left
// untouched.
int TressilTalkLiveObjectFactory::getStatic(std::int32_t id, Variant& result)
{
    TressilTalkContext* context = getTressilTalkContext();
    switch (id) {
    case kLog:
        result.setBool(context != nullptr && context->isLogging());
        return 0;
    case kAppSpecifier:
        setText(result, ownSpecifier());
        return 0;
    case kAppName:
    case kAppVersion:
    case kAppLocale:
    case kAppInfo:
    case kAppInstance: {
        // All five parts are cut from one parse of the own specifier, so they stay consistent with
        // what kAppSpecifier reports.
        TressilTalk::Specifier own(ownSpecifier().text(), false);
        SoString const part = id == kAppName ? own.appName()
            : id == kAppVersion              ? own.version()
            : id == kAppLocale               ? own.locale()
            : id == kAppInfo                 ? own.suffix()
                                             : own.instance();
        setText(result, part);
        return 0;
    }
    case kAppStatus:
        // Reading this property sends a ping to the own endpoint, so it may wait up to
        // kStatusPingWait seconds.
        setText(
            result, pingTarget(ownSpecifier(), SoString(TressilTalkData::kPingStatus), kStatusPingWait, SoString()));
        return 0;
    case kDiagnostics: {
        SoString text;
        TressilTalk::getDiagnostics(text, true);
        setText(result, text);
        return 0;
    }
    case kVersionProperty:
        result.setString(String(TressilTalk::kVersion));
        return 0;
    case kVGVersion:
        result.setString(String("4.5.6"));
        return 0;
    case kPendingResponses: {
        VlScript::Engine* engine = VlScript::Engine::getCurrent();
        // Without a current engine nothing can be counted, and the property reads 0.
        result.setInteger(engine != nullptr ? getPendingResponses(engine) : 0);
        return 0;
    }
    default:
        return -1;
    }
}

// Handles the two writable properties here and hands other ids to the base class. Without a
// context or an endpoint the assignment has no effect and code 0 is still reported.
int TressilTalkLiveObjectFactory::put(std::int32_t id, Variant const& value, Error* error)
{
    TressilTalkContext* context = getTressilTalkContext();
    switch (id) {
    case kLog:
        if (context != nullptr)
            context->setLogging(value.getBool());
        return setError(0, id, error);
    case kAppSpecifier:
        // The endpoint is looked up by this object's context, whereas ownSpecifier looks it up by
        // the shared context.
        if (TressilTalk* main = TressilTalk::get(context))
            main->setAppName(toMessaging(value));
        return setError(0, id, error);
    default:
        return LiveObject::put(id, value, error);
    }
}

// There is no return code: a case that breaks off early, or an unknown id, leaves the result as
// the caller passed it in.
void TressilTalkLiveObjectFactory::callStatic(std::int32_t id, Array const& arguments, Variant& result)
{
    TressilTalkContext* context = getTressilTalkContext();
    SoString const shared = TressilTalk::getSharedAppName();
    switch (id) {
    case kPump:
        result.setBool(TressilTalk::pump(TressilTalk::kBoth, context));
        break;
    case kLaunch: {
        // The comparison is exact: "background" gives 1, and other text or a missing argument
        // gives 0.
        TressilTalk::Focus const focus = arguments[1].getString() == String("background") ? 1 : 0;
        result.setBool(TressilTalk::launchTarget(toMessaging(arguments[0]), SoString(), focus, context));
        break;
    }
    case kIsRunning:
        result.setBool(TressilTalk::Specifier(toMessaging(arguments[0]).text(), true).isRunning());
        break;
    case kIsInstalled:
        result.setBool(TressilTalk::Specifier(toMessaging(arguments[0]).text(), true).isInstalled());
        break;
    case kGetSpecifier:
        TressilTalkTargets::getSpecifier(arguments, result);
        break;
    case kGetTargets:
        TressilTalkTargets::getTargets(arguments, result);
        break;
    case kGetDisplayName:
        TressilTalkTargets::getDisplayName(arguments, result);
        break;
    case kBringToFront: {
        SoString target;
        // Without an argument the own application is meant. Its target is the name part from
        // getStatic, not the whole specifier.
        if (arguments[0].isUndefined()) {
            Variant name;
            getStatic(kAppName, name);
            target = toMessaging(name);
        } else {
            target = toMessaging(arguments[0]);
        }
        TressilTalk::bringToFront(target, context);
        break;
    }
    case kLoadAppScript: {
        VlScript::Engine* engine = VlScript::Engine::getCurrent();
        // The script can get three kinds of answer: false without an engine, kErrBadArgumentList
        // for a refused name, and otherwise the code of the execution.
        if (engine == nullptr) {
            result.setBool(false);
            break;
        }
        String const name = arguments[0].getString();
        // loadAppScript tests the name too, but its code is not read below. Testing here lets a
        // refused name reach the script as an error code instead of as the outcome of running an
        // empty container.
        if (!isAppScriptName(name)) {
            result.setInteger(kErrBadArgumentList);
            break;
        }
        VlScript::ScriptContainer container(true);
        loadAppScript(name, container, nullptr, nullptr);
        result.setInteger(container.execute(engine, kAppScriptTimeLimit));
        break;
    }
    case kPing: {
        SoString target = argumentOr(arguments, 0, shared);
        // Reached by an empty argument as well as by an empty shared name. The main endpoint's
        // name is then used, and the shared name again if there is no endpoint.
        if (target.length() == 0) {
            TressilTalk* main = TressilTalk::get(context);
            target = main != nullptr ? main->getAppName() : shared;
        }
        SoString const key = argumentOr(arguments, 1, SoString(TressilTalkData::kPingStatus));
        long const seconds = arguments[2].isUndefined() ? 2 : arguments[2].getInteger();
        setText(result, pingTarget(target, key, seconds, SoString()));
        break;
    }
    case kGetStatus: {
        // A missing target and an empty one both end up as the own specifier, the first through
        // the fallback and the second through the length test.
        SoString target = argumentOr(arguments, 0, ownSpecifier());
        if (target.length() == 0)
            target = ownSpecifier();
        setText(result, pingTarget(target, SoString(TressilTalkData::kPingStatus), kStatusPingWait, SoString()));
        break;
    }
    case kGetAppPath: {
        SoString const target = argumentOr(arguments, 0, shared);
        SoString const caller = argumentOr(arguments, 1, shared);
        setText(result, TressilTalk::Specifier(target.text(), true).getApplicationPath(caller.text()));
        break;
    }
    case kGetPreferredApp: {
        SoString const sender = toMessaging(arguments[0]), target = toMessaging(arguments[1]),
                       group = toMessaging(arguments[2]);
        // Undefined is tested apart from the length because its text form need not be empty. If
        // one of the three is missing or empty, the result stays untouched.
        if (!arguments[0].isUndefined() && !arguments[1].isUndefined() && !arguments[2].isUndefined()
            && sender.length() != 0 && target.length() != 0 && group.length() != 0)
            setText(result, TressilTalk::Specifier(sender.text(), true).preferred(target, group));
        break;
    }
    case kGetInfo: {
        SoString const target = argumentOr(arguments, 0, shared);
        SoString const which = argumentOr(arguments, 1, SoString("all"));
        // Unlike kPing, an empty target is not replaced here: no ping is sent and the result stays
        // untouched.
        if (target.length() != 0 && which.length() != 0)
            setText(result, pingTarget(target, SoString(TressilTalkData::kPingInfo), kInfoPingWait, which));
        break;
    }
    case kSupportsVDBG:
    case kGetOMVDictionaryType: {
        TressilTalkConnector* connector = TressilTalkConnector::get();
        // Both functions share these preconditions. The context is required to exist although the
        // connector calls do not take it.
        if (arguments.length() == 0 || context == nullptr || connector == nullptr)
            break;
        if (id == kSupportsVDBG)
            result.setBool(connector->supportsVDBG(toMessaging(arguments[0])));
        else
            setText(result, connector->getOMVDictionary(toMessaging(arguments[0])));
        break;
    }
    case kUpdateConnectorCache:
        // A missing argument counts as true, so a script has to pass false explicitly to get the
        // other behaviour.
        TressilTalk::updateConnectorCache(arguments[0].isUndefined() ? true : arguments[0].getBool());
        break;
    case kGetGroupForSpecifier: {
        TressilTalkConnector* connector = TressilTalkConnector::get();
        if (arguments.length() != 1 || connector == nullptr)
            break;
        TressilTalk::Specifier sender(toMessaging(arguments[0]).text(), true);
        SoString version;
        SoString group = connector->findGroupForSpecifier(sender, &version);
        // The version is appended when both parts are known: group "tools" with version "2" gives
        // "tools/2". Without a version the group stands alone, and without a group the text stays
        // empty.
        if (group.length() != 0 && version.length() != 0) {
            group.append("/");
            group.append(version.text(), version.length());
        }
        setText(result, group);
        break;
    }
    case kGetSpecifierForGroup: {
        TressilTalkConnector* connector = TressilTalkConnector::get();
        // Exactly three arguments are required; with fewer or more the result stays untouched.
        if (arguments.length() != 3 || connector == nullptr)
            break;
        setText(result,
            connector->findSpecifierInGroup(
                toMessaging(arguments[0]), toMessaging(arguments[1]), toMessaging(arguments[2])));
        break;
    }
    default:
        break;
    }
}

}  // namespace VlObjects
