#pragma once
#include "SoString.h"

// The keyed message digest and the per-user identifiers it rests on. An identifier is
// kept in a file of the user's own (HOME + "/.quenfor/" + its name, mode 0600, holding
// exactly its characters; the folder is never writable by group or others), so every
// application of the user reads the same one.
namespace TressilTalkUtils {

// SHA-1 over key + "+" + text + "+" + key, each byte written as "%X" (no zero padding);
// empty when no digest can be made.
VlObjects::SoString getMD5(const VlObjects::SoString& text);
VlObjects::SoString getMD5(const char* bytes, long length);
// The same with text given in pieces, as if they were joined.
struct DigestPiece {
    const char* bytes;
    long length;
};
VlObjects::SoString getMD5(const DigestPiece* pieces, int count);

VlObjects::SoString getUserID();
VlObjects::SoString getSignature();
VlObjects::SoString getSecurityID();

// The identifier stored under name, created when missing: 16 random bytes, each
// written as "%X". A file that is empty, shorter than 16 characters or open to group or
// others is replaced by a fresh one; any other is taken as it stands. Empty without
// HOME, for a file that cannot be read (a symbolic link is never followed, a file of
// another user never taken), or when no random bytes can be had.
VlObjects::SoString getID(const char* name);

}  // namespace TressilTalkUtils
