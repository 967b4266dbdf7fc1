/*
 * Carries row changes of a live object to its script objects. The first observe of an object
 * installs this observer on its property manager; further realms only join the object's list, and
 * when the last one leaves, the observer and both map entries go. rowChanged finds the object by
 * its manager and syncs the named row in each listed realm that still has a wrapper.
 */
#include "js/RowObserver.h"
#include "js/LiveNative.h"
#include <algorithm>
#include <cstdio>

namespace VlCore::detail {

RowObserver::~RowObserver()
{
    for (auto& [object, observed] : mObjects)
        if (observed.manager->getObserver() == this)
            observed.manager->setObserver(nullptr);
}

void RowObserver::observe(LiveObject* object, JS::Realm* realm)
{
    auto it = mObjects.find(object);
    if (it == mObjects.end()) {
        LivePropertyManager* manager = object->getPropertyManager();
        it = mObjects.emplace(object, Observed {object, manager, {}}).first;
        mByManager[manager] = object;
        manager->setObserver(this);
    }
    it->second.realms.push_back(realm);
}

void RowObserver::unobserve(LiveObject* object, JS::Realm* realm)
{
    auto it = mObjects.find(object);
    if (it == mObjects.end())
        return;
    auto& realms = it->second.realms;
    // Drops every entry of the realm, so one unobserve undoes repeated observes of it.
    realms.erase(std::remove(realms.begin(), realms.end(), realm), realms.end());
    if (!realms.empty())
        return;
    LivePropertyManager* manager = it->second.manager;
    if (manager->getObserver() == this)
        manager->setObserver(nullptr);
    mByManager.erase(manager);
    mObjects.erase(it);
}

void RowObserver::rowChanged(LivePropertyManager const& manager, std::string const& name)
{
    auto owner = mByManager.find(&manager);
    JSContext* cx = Runtime::cx();
    if (owner == mByManager.end() || !cx)
        return;
    LiveObject* object = owner->second;
    // Copied: defining properties may collect, and finalizers unobserve.
    std::vector<JS::Realm*> realms = mObjects[object].realms;
    LiveRef hold(object);
    for (JS::Realm* realm : realms) {
        JS::RootedObject wrapper(cx, Runtime::get()->findWrapper(object, realm));
        if (!wrapper)
            continue;
        JSAutoRealm inRealm(cx, wrapper);
        // Sets aside an exception already pending in the caller and restores it at the end of the
        // pass; takePendingError clears ours before that.
        JS::AutoSaveExceptionState saved(cx);
        if (!syncRow(cx, wrapper, name)) {
            // Registration comes from native code, which has no way to hear of a failure.
            Error error;
            takePendingError(cx, error);
            std::fprintf(stderr, "row %s not published: %s\n", name.c_str(), error.getText().encode().c_str());
        }
    }
}

}  // namespace VlCore::detail
