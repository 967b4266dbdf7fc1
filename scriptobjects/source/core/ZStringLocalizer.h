#pragma once
#include "VlCore/Containers.h"
#include "VlCore/Localizer.h"

namespace VlObjects {

// Translates "$$$/key=default" texts from key=value files found through a path pattern.
// The default pattern puts a script's texts in a folder beside it named after it:
// "{FILEPATH}/{FILENAME}/{FILENAME}_{LOCALE}.dat".
class ZStringLocalizer : public VlCore::Localizer {
public:
    explicit ZStringLocalizer(VlCore::String const& pattern = VlCore::String());

    // Stores the pattern (the default when empty) with its special-folder placeholders replaced,
    // and empties the cache.
    void setSpecifier(VlCore::String const& pattern);
    VlCore::String const& getPattern() const { return mPattern; }

    bool getZString(VlCore::String& text, VlCore::String const& locale, VlCore::String const& info) override;

    // How often a localisation file was read (to see the cache at work).
    int filesRead() const { return mFilesRead; }

protected:
    ~ZStringLocalizer() override = default;

private:
    void readFile(VlCore::String const& path);

    VlCore::String mPattern;
    VlCore::String mCachedLocale;
    VlCore::String mCachedInfo;
    VlCore::String mCachedScriptPath;
    VlCore::HashTable mCache;
    bool mScriptDependent = false;
    bool mCacheValid = false;
    int mFilesRead = 0;
};

}  // namespace VlObjects
