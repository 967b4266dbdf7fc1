#pragma once
// Keeps the native script objects of live objects whose rows are registered at run time in
// step with their property managers.
#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyObserver.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace JS {
class Realm;
}

namespace VlCore::detail {

class RowObserver : public LivePropertyObserver {
public:
    RowObserver() = default;
    RowObserver(RowObserver const&) = delete;
    RowObserver& operator=(RowObserver const&) = delete;
    ~RowObserver();

    // A native script object of the object now lives in realm (until unobserve).
    void observe(LiveObject* object, JS::Realm* realm);
    void unobserve(LiveObject* object, JS::Realm* realm);

    void rowChanged(LivePropertyManager const& manager, std::string const& name) override;

private:
    struct Observed {
        LiveObject* object;
        LivePropertyManager* manager;
        std::vector<JS::Realm*> realms;
    };
    std::unordered_map<LiveObject*, Observed> mObjects;
    std::unordered_map<LivePropertyManager const*, LiveObject*> mByManager;
};

}  // namespace VlCore::detail
