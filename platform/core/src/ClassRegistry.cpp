/*
 * Keeps a process-wide table from class IDs to factory functions, so a caller can create an object
 * knowing only its ID. Registration, removal and lookup share one mutex, while the factory found
 * by a lookup runs after that mutex is released.
 */
#include "kelcore/classref/ClassRegistry.h"

#include <map>
#include <mutex>

namespace kelcore::classref {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<ClassID, ClassFactory> factories;
};

Registry& TheRegistry()
{
    // Allocated once and never deleted, so the table still exists while other statics are being
    // destroyed.
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

void RegisterClass(ClassID const& classID, ClassFactory factory)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // A second registration under the same ID replaces the first.
    registry.factories[classID] = std::move(factory);
}

void UnregisterClass(ClassID const& classID)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.factories.erase(classID);
}

InterfaceRef<Unknown> CreateClassInstanceRef(ClassID const& classID)
{
    // A copy, so the factory stays callable even if another thread unregisters the class once the
    // lock is gone.
    ClassFactory factory;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.factories.find(classID);
        if (found == registry.factories.end())
            return {};
        factory = found->second;
    }
    Unknown* const object = factory ? factory() : nullptr;  // run outside the lock: it may register
    return InterfaceRef<Unknown>(object);
}

}  // namespace kelcore::classref
