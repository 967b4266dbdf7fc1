/*
 * Ties scripting to one runtime that the core layer starts and stops; the script layer merely
 * checks that it runs and releases engines.
 */
#include "VlCore/InitTerm.h"
#include "VlScript/InitTerm.h"
#include "js/EngineImpl.h"

namespace VlCore {

bool InitTerm::init()
{
    return detail::Runtime::start();
}

bool InitTerm::exit()
{
    // Engines are released first, while the runtime is still there.
    for (auto* engine : VlScript::Engine::getAll())
        engine->release();
    detail::Runtime::stop();
    return true;
}

bool InitTerm::isInitialized()
{
    return detail::Runtime::get() != nullptr;
}

}  // namespace VlCore

namespace VlScript {

bool InitTerm::init()
{
    return VlCore::InitTerm::isInitialized();
}

bool InitTerm::exit()
{
    for (auto* engine : Engine::getAll())
        engine->release();
    return true;
}

}  // namespace VlScript
