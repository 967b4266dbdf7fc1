// The script global `document`: its rows and the live object behind them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "VlCore/LiveObject.h"
#include "VlCore/LivePropertyInfo.h"
#include "VlCore/LivePropertyManager.h"
#include "kelcore/UTF16String.h"
#include "tvn/Command.h"

namespace VN {

// The rows of the script class "Document": twenty-nine methods and the end row.
extern VlCore::LivePropertyInfo const documentProperties[];

// The script global `document` of the main engine: drives the host's open project without the
// object model. Every call but "getErrorString" leaves an error text behind, which
// "getErrorString" hands to the script.
class DocumentLiveObject : public VlCore::LiveObject {
public:
    enum Member : std::int32_t {
        kGetFilePath = TVN::FourCharCode("gPat"),
        kApplyEffect = TVN::FourCharCode("aEff"),
        kApplyTransition = TVN::FourCharCode("aTra"),
        kAddFilesToSequence = TVN::FourCharCode("aFTS"),
        kMoveCTI = TVN::FourCharCode("mCTI"),
        kTrimClip = TVN::FourCharCode("trim"),
        kApplyTemplate = TVN::FourCharCode("aTem"),
        kEncodeFromPreset = TVN::FourCharCode("enco"),
        kGetErrorString = TVN::FourCharCode("gErr"),
        kGetEffectsList = TVN::FourCharCode("gEff"),
        kGetTransitionsList = TVN::FourCharCode("gTra"),
        kBurnDVD = TVN::FourCharCode("bDVD"),
        kSetClipName = TVN::FourCharCode("sCNa"),
        kGetClipStartTime = TVN::FourCharCode("gSta"),
        kGetClipEndTime = TVN::FourCharCode("gEnd"),
        kOpenKODWSFile = TVN::FourCharCode("oWSF"),
        kOpenSRDFile = TVN::FourCharCode("oSRF"),
        kApplyMovieTheme = TVN::FourCharCode("aMTm"),
        kSetApplyMovieThemeOptions = TVN::FourCharCode("aMTo"),
        kApplyTitleTemplate = TVN::FourCharCode("aTTm"),
        kEditText = TVN::FourCharCode("eTxt"),
        kAppTitleAnimation = TVN::FourCharCode("aTrs"),
        kGetAppPath = TVN::FourCharCode("gAPt"),
        kArchiveProject = TVN::FourCharCode("aPrj"),
        kDoSmartTagging = TVN::FourCharCode("dSmt"),
        kGetSyncInfo = TVN::FourCharCode("gSyn"),
        kDoObjectTracking = TVN::FourCharCode("dObj"),
        kRenderTimeline = TVN::FourCharCode("rTim"),
        kGetBuildNumber = TVN::FourCharCode("gBui"),
    };

    // The arguments of a method as a script gives them ("string path"), for the API reference;
    // null for a member that runs nothing of its own.
    static char const* ArgumentsOf(std::int32_t id);

    DocumentLiveObject();

    // Runs one method and reports its code. A method that throws (a failed host call, a member not
    // built yet) reports error 20 and leaves the bad-argument-list text as the error text.
    int call(std::int32_t id, VlCore::Array const& arguments, VlCore::Variant& result, VlCore::Error* error) override;

    // What the latest call but "getErrorString" left: the success text or the text of its failure.
    kelcore::UTF16String const& GetErrorText() const { return mErrorText; }
    void SetErrorText(kelcore::UTF16String text) { mErrorText = std::move(text); }

    // Empty when the host has no document manager or the project has no file.
    kelcore::UTF16String GetFilePath() const;
    // Empty when the host knows no application path.
    kelcore::UTF16String GetAppPath() const;
    // The host's version with the build it was made from.
    kelcore::UTF16String GetBuildNumber() const;
    // Hands a file a peer wants opened to the host; an empty path asks for nothing.
    void OnOpenSRDFilesFromXMLFile(kelcore::UTF16String const& path);
    void OnOpenKODWSFilesFromXMLFile(kelcore::UTF16String const& path);
    // The title operations answer 0: the host tells nothing back.
    int ApplyTitleTemplate(kelcore::UTF16String const& path);
    int AddTexttoTemplate();
    int ApplyTitleAnimation(kelcore::UTF16String const& animation);

    // Timeline edits through the host's command layer; each answers the host's outcome text.
    kelcore::UTF16String ApplyEffect(kelcore::UTF16String const& effect, kelcore::UTF16String const& clip, bool flag);
    kelcore::UTF16String ApplyTransition(kelcore::UTF16String const& transition, kelcore::UTF16String const& first,
        kelcore::UTF16String const& second, std::uint32_t value, bool flag);
    kelcore::UTF16String AutomateImportedFilesToSequence(
        std::vector<kelcore::UTF16String> files, std::uint32_t mode, std::uint32_t index1, std::uint32_t index2);
    kelcore::UTF16String MoveCTI(std::int32_t position);
    kelcore::UTF16String TrimItem(kelcore::UTF16String const& clip, std::uint32_t value1, std::int32_t value2);

    // Export, disc and archive; each answers an outcome text.
    kelcore::UTF16String ApplyDVDTemplate() const;
    kelcore::UTF16String EncodeFromPreset(
        kelcore::UTF16String const& preset, kelcore::UTF16String const& output, bool flag);
    kelcore::UTF16String ExportToDVD(kelcore::UTF16String const& first, kelcore::UTF16String const& second,
        kelcore::UTF16String const& third, std::int32_t value, std::int32_t standard);

protected:
    ~DocumentLiveObject() override;

private:
    VlCore::LivePropertyManager mPropertyManager;
    kelcore::UTF16String mErrorText;
};

}  // namespace VN
