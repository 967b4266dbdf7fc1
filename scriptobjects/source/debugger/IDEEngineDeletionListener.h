#pragma once
#include "VlCore/Broadcaster.h"

namespace VlObjects {

class IDEBackend;

// Tells the backend of each engine the core deletes, while it listens.
class IDEEngineDeletionListener : public VlCore::Listener {
public:
    explicit IDEEngineDeletionListener(IDEBackend* backend);
    ~IDEEngineDeletionListener() override;
    IDEEngineDeletionListener(const IDEEngineDeletionListener&) = delete;
    IDEEngineDeletionListener& operator=(const IDEEngineDeletionListener&) = delete;

    void notify(std::uint32_t notice, void* data) override;

private:
    IDEBackend* mBackend;
};

}  // namespace VlObjects
