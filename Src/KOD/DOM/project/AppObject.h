#pragma once

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "DOM/project/ProjectObject.h"
#include "DOM/MemberRows.h"
#include "ScriptObject.h"
#include "kelcore/UTF16String.h"
#include "kelcore/messaging/Listener.h"
#include "lt/AutomationMessages.h"

namespace KVR::DOM {

// The root of the object model, the script global `kod`: who and where the host is, the open
// project's object, opening, creating and closing projects, quitting, and the host's reports of
// automated operations on its test-automation station.
class AppObject : public KVR::Engine::ScriptObject, public kelcore::messaging::Listener {
public:
    AppObject();
    ~AppObject() override;

    kelcore::UTF16String GetNameProperty() const;
    kelcore::UTF16String GetVersionProperty() const;
    kelcore::UTF16String GetConfigProperty() const;
    kelcore::UTF16String GetLocationProperty() const;
    kelcore::UTF16String GetPlatformProperty() const;
    kelcore::UTF16String GetLanguageProperty() const;
    // The project object, made and bound on the first read and kept across calls.
    ObjectPtr GetProject();
    bool QuitApp();
    bool StopEngine();
    bool OpenProject(kelcore::UTF16String const& path);
    bool CloseProject();
    bool NewProject(kelcore::UTF16String const& name, kelcore::UTF16String const& settings);
    bool Wait(unsigned int milliseconds);
    bool SetCallbackFn();
    kelcore::UTF16String Localize(char const* key);
    bool NewCatalog(kelcore::UTF16String const& catalog);
    bool ChangeCatalog(kelcore::UTF16String const& catalog);

    // Playback and the player's preferences (AppObjectPlayback.cpp).
    bool TogglePlayback();
    bool SetPlaybackQuality(kelcore::UTF16String const& quality);
    kelcore::UTF16String GetPlaybackQuality();
    bool SetTimelineRenderQuality(kelcore::UTF16String const& quality);
    kelcore::UTF16String GetTimelineRenderQuality();
    bool SetHWAcclEnabled(bool enable);
    bool GetHWAcclEnabled();

    // Performance logging; the data members exist while it is on (AppObjectPerformance.cpp).
    bool EnablePerformanceLogging();
    bool DisablePerformanceLogging();
    bool IsPerformanceLoggingEnabled() const;
    std::vector<kelcore::UTF16String> GetPlaybackStats() const;
    std::vector<kelcore::UTF16String> GetPlaybackDogEarDump() const;
    std::vector<kelcore::UTF16String> GetRenderPerformanceData() const;
    bool ClearPerformanceData() const;

    // The host's comparison of two media files, imported into the open project
    // (AppObjectComparison.cpp).
    bool CompareTwoFiles(kelcore::UTF16String const& firstPath, kelcore::UTF16String const& secondPath,
        double compareParam1, double compareParam2, unsigned int count);
    bool CompareTwoFilesAtPoints(kelcore::UTF16String const& firstPath, kelcore::UTF16String const& secondPath,
        std::vector<unsigned int> const& points, unsigned int count);

    // The host's reports and requests; what the object model throws while handling one is caught
    // here, so the host's dispatch goes on and the request is dropped.
    void ListenToMessage(kelcore::messaging::Message const& message) override;
    void OnSetAutomationResult(bool success, kelcore::UTF16String const& message);
    void OnSetAutomationOperationComplete();
    void OnAutomationRefreshProject();
    void OnAutomationRefreshProjectItems();
    void OnAutomationRefreshSequenceTracks();
    void OnAutomationNotification(LT::ANType::Flag flag, kelcore::UTF16String const& text);
    // The host's message boxes while a script has taken them over: the script's "mBoxCallback"
    // answers; 0 without one.
    unsigned MessageBoxCallback(unsigned flags, std::string text, std::string title, unsigned icon, unsigned fallback);

private:
    void Dispatch(kelcore::messaging::Message const& message);

    boost::intrusive_ptr<ProjectObject> mProjectObject;
};

}  // namespace KVR::DOM
