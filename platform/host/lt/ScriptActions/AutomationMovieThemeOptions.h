/*
 * Declares the record that carries movie theme choices between the code that sets them and the
 * code that applies them. Setters fill one Values structure, which is read back as a whole, and
 * lifetime is governed by the counter inherited from AutomationData.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "kelcore/UTF16String.h"
#include "lt/ScriptActions/AutomationData.h"

namespace LT::ScriptActions {

// The options of the movie theme the instant-movie workflow is about to apply. The host stores
// one in the repository while its theme dialog is open and reads it back when it applies the
// theme.
class AutomationMovieThemeOptions : public AutomationData {
public:
    // Separate from the AutomationData identifier; QueryMap accepts either one.
    static inline kelcore::classref::InterfaceID const kInterfaceID
        = kelcore::utility::Guid::FromString("7A3D1F8E-C265-4B09-9E74-B5821D6F03CA");

    // Every field has a defined start value, so a choice that was not set reads as false, 0 or
    // empty text.
    struct Values {
        kelcore::UTF16String openingTitle;
        kelcore::UTF16String closingTitle;
        // Index 0 holds the setter's first argument, index 1 its second.
        bool autoOptions[2] = {false, false};
        bool applyToWholeMovie = false;
        std::uint32_t musicTrack = 0;
        bool musicFlag = false;
        std::uint32_t musicLevel = 0;
        std::vector<kelcore::UTF16String> musicFiles;
        std::uint32_t speed = 0;
        std::uint32_t intensity = 0;
        std::uint32_t durationMode = 0;
        double durationSeconds = 0.0;
        bool inSequenceOrder = false;
        // The setter's arguments a to e, in that order.
        bool contentPreference[5] = {false, false, false, false, false};
        bool renderPreview = false;
    };

    AutomationMovieThemeOptions() = default;

    // Const, so holders of a const record can count too; the counter is mutable for this reason.
    void AddRef() const override;
    void Release() const override;
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& interfaceID, void** out) override;
    kelcore::classref::Unknown* GetUnknown() override;
    operator kelcore::classref::InterfaceRef<kelcore::classref::Unknown>() override;
    kelcore::UTF16String GetType() const override;

    bool SetMovieThemeOpeningTitle(kelcore::UTF16String const& title);
    bool SetMovieThemeClosingTitle(kelcore::UTF16String const& title);
    bool SetMovieThemeAutoOptions(bool first, bool second);
    bool SetMovieThemeApplyTo(bool wholeMovie);
    bool SetMovieThemeMusicOptions(
        std::uint32_t track, bool flag, std::uint32_t level, std::vector<kelcore::UTF16String> const& files);
    bool SetMovieThemeSpeedAndIntensity(std::uint32_t speed, std::uint32_t intensity);
    bool SetMovieThemeDurationOptions(std::uint32_t mode, double seconds);
    bool SetMovieThemeSequenceOrder(bool inOrder);
    bool SetMovieThemeContentPreference(bool a, bool b, bool c, bool d, bool e);
    bool SetMovieThemeRenderPreview(bool render);

    // Refers into the record without copying: hold a reference to the record while using it, and
    // expect later setter calls to show through.
    Values const& GetValues() const { return mValues; }

protected:
    // Protected so that outside code cannot delete the record or place it on the stack; Release
    // does the deleting.
    ~AutomationMovieThemeOptions() override = default;

private:
    void Log(char const* call, std::vector<std::string> args) const;

    Values mValues;
};

}  // namespace LT::ScriptActions
