#pragma once
#include <cstdint>
#include <vector>

namespace VlCore {

// Notices of the core: four-character codes.
constexpr std::uint32_t kNoticeEngineDeleted = 0x44454C45;  // 'DELE', data: the VlScript::Engine

class Listener {
public:
    virtual ~Listener();
    virtual void notify(std::uint32_t notice, void* data) = 0;
};

// Delivers the core's notices to its listeners, in the order they were added.
class Broadcaster {
public:
    static Broadcaster& get();
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void broadcast(std::uint32_t notice, void* data);

private:
    std::vector<Listener*> mListeners;
};

}  // namespace VlCore
