// The messaging endpoint names of the host and its peer applications.
#pragma once

#include <string>

namespace VN {

// Prefixes of the messaging endpoint names; each name is its prefix followed by the host's
// version text, without a separator.
inline char const kHostEndpointPrefix[] = "korvenadristel-";
inline char const kSRDHoardexEndpointPrefix[] = "srdhoardex-";
inline char const kSRDEditorEndpointPrefix[] = "srdeditor-";
inline char const kSRDLauncherEndpointPrefix[] = "srdlauncher-";
inline char const kKODWelcomeScreenEndpointPrefix[] = "kodlauncher-";
inline char const kMVREndpointPrefix[] = "mvrworker-";

// The prefix with the host version (KWX::GetApplicationVersion) appended.
std::string EndpointName(char const* prefix);

}  // namespace VN
