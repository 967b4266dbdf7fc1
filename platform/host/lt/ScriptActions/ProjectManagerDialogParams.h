#pragma once

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

// The request and answer of the project archiver: destination and option in, archived size out.
// Built by the scripting layer, which also defines its component protocol.
class ProjectManagerDialogParams : public AutomationData {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("B82ED8D4-35A3-4DA1-A1BC-DBC1BE102870");

    ProjectManagerDialogParams();

    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override;
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;
    kelcore::UTF16String GetType() const override;

    // The destination of the archive, in normalized form.
    kelcore::UTF16String const& GetArchivePath() const { return mArchivePath; }
    void SetArchivePath(kelcore::UTF16String path) { mArchivePath = std::move(path); }
    bool GetArchiveOption() const { return mArchiveOption; }
    void SetArchiveOption(bool option) { mArchiveOption = option; }
    // Written back by the host's archiver.
    kelcore::UTF16String const& GetArchivedSize() const { return mArchivedSize; }
    void SetArchivedSize(kelcore::UTF16String size) { mArchivedSize = std::move(size); }

protected:
    ~ProjectManagerDialogParams() override;

private:
    kelcore::UTF16String mArchivePath;
    bool mArchiveOption;
    kelcore::UTF16String mArchivedSize;
};

}  // namespace LT::ScriptActions
