// The script global `app`: its rows and the live object behind them.
#pragma once

#include <cstdint>

#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/LivePropertyManager.h"
#include "kelcore/UTF16String.h"
#include "tvn/Command.h"

namespace VN {

// The rows of the script class "Application": eleven methods and the end row.
extern VlCore::LivePropertyInfo const applicationProperties[];

// The script global `app` of the main engine: the host's project, quitting, undo and redo. Each
// method is one direct call into the host; the object keeps nothing between calls.
class ApplicationLiveObject : public VlCore::LiveObject {
public:
    enum Member : std::int32_t {
        kNewProject = TVN::FourCharCode("nprj"),
        kOpenProject = TVN::FourCharCode("oprj"),
        kQuit = TVN::FourCharCode("quit"),
        kClose = TVN::FourCharCode("clse"),
        kSave = TVN::FourCharCode("save"),
        kIsShowingModalDialog = TVN::FourCharCode("qmdl"),
        kIsDocumentOpen = TVN::FourCharCode("qopn"),
        kIsDocument = TVN::FourCharCode("qdoc"),
        kUndo = TVN::FourCharCode("undo"),
        kRedo = TVN::FourCharCode("redo"),
        kStartSyncEngine = TVN::FourCharCode("sync"),
    };

    // The arguments of a method as a script gives them ("string path"), for the API reference;
    // null for a member that runs nothing of its own.
    static char const* ArgumentsOf(std::int32_t id);

    ApplicationLiveObject();

    // Runs one method. Every method succeeds (code 0) unless a host call throws, which gives
    // error 20; "StartSyncEngine" and ids the table does not hold do nothing.
    int call(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error) override;

    // The project methods answer false when the host has no document manager.
    bool NewDocument(kelcore::UTF16String const& name, kelcore::UTF16String const& settings);
    bool OpenDocument(kelcore::UTF16String const& path);
    bool IsDocument(kelcore::UTF16String const& path) const;
    bool IsDocumentOpen() const;
    // False when the UI has no node manager.
    bool IsShowingModalDialog() const;
    bool SaveDocument();
    bool CloseDocument();
    // Posts 'quit' to the current command target; nothing when there is none.
    void Quit();
    // False, and nothing asked of the host, when no project is open.
    bool Undo();
    bool Redo();

protected:
    ~ApplicationLiveObject() override;

private:
    VlCore::LivePropertyManager mPropertyManager;
};

}  // namespace VN
