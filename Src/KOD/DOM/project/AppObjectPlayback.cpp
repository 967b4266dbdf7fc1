#include "DOM/HostCommands.h"
#include "DOM/project/AppObject.h"

#include <cstdint>

#include "kelcore/classref/Unknown.h"
#include "lt/Preferences.h"
#include "lt/Project.h"
#include "mk/IProject.h"
#include "mk/IProjectSettings.h"
#include "mk/ISequence.h"
#include "lt/SequencePlayer.h"
#include "mk/Backend.h"
#include "mk/IProperties.h"
#include "tvn/Application.h"

namespace KVR::DOM {

namespace {

constexpr std::int32_t kPlaybackQualityAutomaticCommand = 6173;
constexpr std::int32_t kPlaybackQualityHighestCommand = 6171;

UTF16String const kAutomatic = u"Automatic";
UTF16String const kHighest = u"Highest";
UTF16String const kInvalid = u"Invalid";
UTF16String const kDraft = u"Draft";
UTF16String const kHigh = u"High";

constexpr unsigned int kDraftRenderQuality = 0;
constexpr unsigned int kHighRenderQuality = 1;
// What the store's writes are told: the host's flag for a user preference.
constexpr std::uint8_t kPreferenceFlags = 1;
constexpr bool kPreferenceOption = false;
constexpr NR::PlaybackPreference kDefaultPlaybackPreference = 0;

bool PostToMainCommander(std::int32_t command)
{
    TVN::Commander* const commander = TVN::Application::Instance().GetMainCommander();
    return commander && commander->PostCommand(TVN::Command(command));
}

// The host's preference store; empty when the host runs without one.
MK::IPropertiesRef SettingsStore()
{
    return kelcore::classref::QueryInterfaceRef<MK::IProperties>(MK::GetBackend());
}

}  // namespace

// Starting and stopping are one toggle in the host, whatever it is doing now.
bool AppObject::TogglePlayback()
{
    return PostToMainCommander(kPlayCommand);
}

bool AppObject::SetPlaybackQuality(UTF16String const& quality)
{
    if (quality == kAutomatic)
        return PostToMainCommander(kPlaybackQualityAutomaticCommand);
    if (quality == kHighest)
        return PostToMainCommander(kPlaybackQualityHighestCommand);
    return false;
}

// Without an open project the settings query throws, which the script sees as a bad call.
UTF16String AppObject::GetPlaybackQuality()
{
    MK::ISequenceRef const sequence = LT::GetActiveSequence();
    MK::IProjectSettingsRef const settings = LT::GetPlaybackSettings(LT::GetProject());
    NR::IPlayerRef player;
    std::int32_t const result = LT::GetSequencePlayer(sequence, settings, kDefaultPlaybackPreference, player);
    return result >= 0 && player ? kAutomatic : kInvalid;
}

// The store's answer: false when the preference is read-only or the text names no quality.
bool AppObject::SetTimelineRenderQuality(UTF16String const& quality)
{
    MK::IPropertiesRef const store = SettingsStore();
    if (!store)
        return false;
    if (quality == kDraft)
        return store->SetValue(LT::kPrefsRenderQuality, kDraftRenderQuality, kPreferenceFlags, kPreferenceOption);
    if (quality == kHigh)
        return store->SetValue(LT::kPrefsRenderQuality, kHighRenderQuality, kPreferenceFlags, kPreferenceOption);
    return false;
}

UTF16String AppObject::GetTimelineRenderQuality()
{
    MK::IPropertiesRef const store = SettingsStore();
    if (!store)
        return kInvalid;
    store->Synchronize();
    MK::SerializeableValue<unsigned int> value(kDraftRenderQuality);
    bool const read = store->ReadValue(LT::kPrefsRenderQuality, value);
    return read && value.GetValue() == kHighRenderQuality ? kHigh : kDraft;
}

bool AppObject::SetHWAcclEnabled(bool enable)
{
    MK::IPropertiesRef const store = SettingsStore();
    return store && store->SetValue(MK::kPrefsEnableh264Acceleration, enable, kPreferenceFlags, kPreferenceOption);
}

bool AppObject::GetHWAcclEnabled()
{
    MK::IPropertiesRef const store = SettingsStore();
    if (!store)
        return false;
    store->Synchronize();
    MK::SerializeableValue<bool> value(false);
    return store->ReadValue(MK::kPrefsEnableh264Acceleration, value) && value.GetValue();
}

}  // namespace KVR::DOM
