#pragma once

namespace VlObjects {

// Applications of the product family that may run without being installed; the registry
// lists those it finds running.
const int kRunningSuiteApplicationCount = 22;
extern const char* const kRunningSuiteApplications[kRunningSuiteApplicationCount];

// Members of the default suite group, written when the registry has no groups.
const int kDefaultSuiteGroupMemberCount = 11;
extern const char* const kDefaultSuiteGroupMembers[kDefaultSuiteGroupMemberCount];
// The group and group version they are listed under.
extern const char* const kDefaultSuiteGroup;

}  // namespace VlObjects
