#include "ZStringLocalizer.h"
#include "VlCore/File.h"
#include "VlCore/FileSpec.h"
#include "VlCore/FileUtils.h"

namespace VlObjects {

using namespace VlCore;

namespace {

String const kDefaultPattern("{FILEPATH}/{FILENAME}/{FILENAME}_{LOCALE}.dat");

void replaceAll(std::u16string& text, std::u16string const& placeholder, std::u16string const& value)
{
    for (auto pos = text.find(placeholder); pos != std::u16string::npos;
         pos = text.find(placeholder, pos + value.size()))
        text.replace(pos, placeholder.size(), value);
}

std::u16string specialFolder(int which)
{
    FileSpec folder;
    return FileUtils::getSpecialDir(which, folder) == 0 ? folder.getAbsoluteURI(true).str() : std::u16string();
}

std::u16string trim(std::u16string const& s)
{
    auto isSpace
        = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v'; };
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

ZStringLocalizer::ZStringLocalizer(String const& pattern)
{
    setSpecifier(pattern);
}

void ZStringLocalizer::setSpecifier(String const& pattern)
{
    std::u16string text = pattern.empty() ? kDefaultPattern.str() : pattern.str();
    struct Folder {
        char16_t const* placeholder;
        int number;
    } const folders[] = {
        {u"{USERDATA}", kUserDataFolder},
        {u"{ALLDATA}", kAllUsersDataFolder},
        {u"{STARTUP}", kStartupFolder},
        {u"{PACKAGE}", kPackageFolder},
        {u"{COMMONFILES}", kCommonFilesFolder},
    };
    for (auto const& folder : folders)
        if (text.find(folder.placeholder) != std::u16string::npos)
            replaceAll(text, folder.placeholder, specialFolder(folder.number));
    mPattern = String(text);
    mScriptDependent
        = text.find(u"{FILEPATH}") != std::u16string::npos || text.find(u"{FILENAME}") != std::u16string::npos;
    mCache.clear();
    mCachedLocale = String();
    mCachedInfo = String();
    mCacheValid = false;
}

bool ZStringLocalizer::getZString(String& text, String const& locale, String const& info)
{
    std::u16string const& whole = text.str();
    if (whole.compare(0, 3, u"$$$") != 0)
        return true;
    String key(whole.substr(0, whole.find(u'=')));

    bool scriptChanged = false;
    std::u16string filePath, fileName;
    if (mScriptDependent) {
        String scriptPath = getCurrentScriptFilePath();
        if (!scriptPath.empty()) {
            FileSpec script(scriptPath);
            scriptChanged = script.getPath() != mCachedScriptPath;
            mCachedScriptPath = script.getPath();
            fileName = script.getName().str();
            script.changePath(String(".."));
            filePath = script.getAbsoluteURI(true).str();
            auto dot = fileName.rfind(u'.');
            if (dot != std::u16string::npos && dot != 0)
                fileName = fileName.substr(0, dot);
        }
    }

    if (!(mCacheValid && locale == mCachedLocale && info == mCachedInfo && !scriptChanged)) {
        mCache.clear();
        mCacheValid = false;
        std::u16string path = mPattern.str();
        std::u16string const& loc = locale.str();
        replaceAll(path, u"{FILEPATH}", filePath);
        replaceAll(path, u"{FILENAME}", fileName);
        replaceAll(path, u"{LANGUAGE}", loc.substr(0, 2));
        replaceAll(path, u"{REGION}", loc.size() > 3 ? loc.substr(3) : std::u16string());
        replaceAll(path, u"{LOCALE}", loc);
        replaceAll(path, u"{ZSTRINGINFO}", info.str());
        FileSpec file {String(path)};
        if (file.getAttributes() != 0) {
            mCachedLocale = locale;
            mCachedInfo = info;
            mCacheValid = true;
            readFile(file.getPath());
        }
    }

    if (String const* value = mCache.get(key)) {
        text = *value;
        return true;
    }
    return false;
}

void ZStringLocalizer::readFile(String const& path)
{
    File file {FileSpec(path)};
    if (file.open("r") != 0)
        return;
    ++mFilesRead;
    String line;
    while (file.readLine(line)) {
        std::u16string text = trim(line.str());
        if (text.size() < 3)
            continue;
        if (text.front() == u'"' && text.back() == u'"')
            text = text.substr(1, text.size() - 2);
        String rest(text);
        String key = rest.split(u'=');
        mCache.put(key, new String(rest));
    }
}

}  // namespace VlObjects
