#pragma once

#include <cstdint>

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationData.h"

namespace DiscPlan {
// What a disc export burns to.
enum BurnToType : std::int32_t {
    kBurnTo_Disc = 0,
    kBurnTo_Folder = 1,
    kBurnTo_ISOImage = 2,
};
}  // namespace DiscPlan

namespace LT::ScriptActions {

// Common reference counting of the sharing centre's records.
class ShareRecord : public AutomationData {
public:
    void AddRef() const override;
    void Release() const override;
    kelcore::classref::Unknown* GetUnknown() override { return this; }
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;

protected:
    ~ShareRecord() override = default;
    kelcore::Result Answer(
        kelcore::classref::InterfaceID const& wanted, kelcore::classref::InterfaceID const& own, void** out);
};

// How the next share export saves its result.
class ExportPreferences : public ShareRecord {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("3D8F2A61-B7C4-4E95-8A10-6C2E9F4D7B35");

    ExportPreferences() = default;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::UTF16String GetType() const override;

    // For a device: the two save texts.
    void SetUpExportPreferences(kelcore::UTF16String first, kelcore::UTF16String second, bool overwrite);
    // For a disc: what to burn to, with its text and number.
    void SetUpExportPreferences(DiscPlan::BurnToType burnTo, kelcore::UTF16String text, int number, bool overwrite);

    kelcore::UTF16String const& GetFirstText() const { return mFirstText; }
    kelcore::UTF16String const& GetSecondText() const { return mSecondText; }
    DiscPlan::BurnToType GetBurnTo() const { return mBurnTo; }
    int GetNumber() const { return mNumber; }
    bool IsSetUp() const { return mSetUp; }

protected:
    ~ExportPreferences() override = default;

private:
    kelcore::UTF16String mFirstText;
    kelcore::UTF16String mSecondText;
    DiscPlan::BurnToType mBurnTo = DiscPlan::kBurnTo_Disc;
    int mNumber = 0;
    bool mOverwrite = false;
    bool mSetUp = false;
};

// What a share export produced; the host fills it when the export ends.
class BurnProperties : public ShareRecord {
public:
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("A5C07E93-4F1B-4D28-B6E3-81D5F2A09C47");

    BurnProperties() = default;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::UTF16String GetType() const override;

    void SetFileSize(kelcore::UTF16String size) { mFileSize = std::move(size); }
    void SetFileDuration(kelcore::UTF16String duration) { mFileDuration = std::move(duration); }
    // "FileSize:<size>,FileDuration:<duration>", the texts as the host gave them.
    void GetBurnProperties(kelcore::UTF16String& out) const;

protected:
    ~BurnProperties() override = default;

private:
    kelcore::UTF16String mFileSize;
    kelcore::UTF16String mFileDuration;
};

}  // namespace LT::ScriptActions
