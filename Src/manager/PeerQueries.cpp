/*
 * Answers questions about the host's peer applications: whether one runs, where it is, and whether
 * a Tressil application is registered. The peer questions build the endpoint name afresh and ask a
 * Specifier, so they reflect the moment of the call. IsTressilInstalled instead remembers its
 * first answer.
 */
#include "PeerQueries.h"

#include "EndpointNames.h"
#include "TressilTalk.h"
#include "TressilTalkSpecifier.h"
#include "kelcore/utility/StringConversion.h"

namespace VN {
namespace {

VlObjects::TressilTalk::Specifier SpecifierOf(char const* prefix)
{
    return VlObjects::TressilTalk::Specifier(EndpointName(prefix).c_str(), true);
}

bool IsRunning(char const* prefix)
{
    return SpecifierOf(prefix).isRunning();
}

kelcore::UTF16String ToUTF16(VlObjects::SoString const& text)
{
    // A std::string must not be built from a null pointer, hence the fallback literal.
    return kelcore::utility::UTF8to16(
        std::string(text.text() ? text.text() : "", static_cast<std::size_t>(text.length())));
}

}  // namespace

// The registered applications are scanned on the first call; later registrations do not change the
// answer. The match is on lower-case "tressil" anywhere in the specifier.
bool IsTressilInstalled()
{
    static bool sInstalled = false;
    static bool sInitialized = false;
    if (!sInitialized) {
        for (long index = VlObjects::TressilTalk::getNumberOfRegisteredApplications() - 1; index >= 0; --index) {
            if (ToUTF16(VlObjects::TressilTalk::getApplicationSpecifier(index)).find(u"tressil")
                != kelcore::UTF16String::npos)
                sInstalled = true;
        }
        sInitialized = true;
    }
    return sInstalled;
}

bool IsSRDHoardexRunning()
{
    return IsRunning(kSRDHoardexEndpointPrefix);
}
bool IsSRDEditorRunning()
{
    return IsRunning(kSRDEditorEndpointPrefix);
}
bool IsSRDLauncherRunning()
{
    return IsRunning(kSRDLauncherEndpointPrefix);
}
bool IsKODWelcomeScreenRunning()
{
    return IsRunning(kKODWelcomeScreenEndpointPrefix);
}
bool IsMVRRunning()
{
    return IsRunning(kMVREndpointPrefix);
}

kelcore::UTF16String GetDHAppPathViaTR()
{
    return ToUTF16(SpecifierOf(kSRDHoardexEndpointPrefix).getApplicationPath(nullptr));
}

}  // namespace VN
