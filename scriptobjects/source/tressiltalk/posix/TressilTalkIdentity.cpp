#include "TressilTalkIdentity.h"

#include "AppMemoryFunctions.h"
#include "TressilTalkBindings.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TressilTalkUtils {

namespace {

const char* const kIdentityFolder = "/.quenfor";
const char* const kDigestKeyName = "md5";
const char* const kUserIDName = "userid";
const long kMaxCachedLength = 40;
const long kMaxDigestBytes = 32;
const int kMaxDigestPieces = 4;
const int kIdentifierBytes = 16;
const off_t kMaxIdentifierFileSize = 65536;
const mode_t kIdentifierFileMode = 0600;
// Nobody else may add, remove or rename the files in the folder.
const mode_t kIdentityFolderMode = 0751;
// A made identifier has at least one character per byte; anything shorter was not made here.
const long kMinIdentifierLength = kIdentifierBytes;
const mode_t kOthersAccess = S_IRWXG | S_IRWXO;

struct IdentifierCache {
    char text[kMaxCachedLength + 1];
    long length;
};

// Plain data, so that the caches outlive static destruction for late callers.
pthread_mutex_t gIdentityMutex = PTHREAD_MUTEX_INITIALIZER;
IdentifierCache gMD5ID = {{0}, 0};
IdentifierCache gUserID = {{0}, 0};
std::atomic<unsigned long> sTemporaryCounter(0);

// Each byte as "%X" would write it: no leading zero.
void appendHex(VlObjects::SoString& out, const unsigned char* bytes, long count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    char text[2 * kMaxDigestBytes];
    long length = 0;
    for (long i = 0; i < count && i < kMaxDigestBytes; ++i) {
        if (bytes[i] >= 16)
            text[length++] = kDigits[bytes[i] >> 4];
        text[length++] = kDigits[bytes[i] & 15];
    }
    out.append(text, length);
}

// kUnfit: the file is the user's own but empty, too short to be a secret, or open to
// other users; its text is not taken.
enum ReadResult { kRead, kMissing, kUnreadable, kUnfit };

ReadResult readIdentifier(int folder, const char* name, VlObjects::SoString& id)
{
    const int file = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return errno == ENOENT ? kMissing : kUnreadable;
    struct stat info;
    const bool ownFile = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_size <= kMaxIdentifierFileSize;
    ReadResult result = kUnreadable;
    if (ownFile && (info.st_size < kMinIdentifierLength || (info.st_mode & kOthersAccess) != 0)) {
        result = kUnfit;
    } else if (ownFile) {
        const long size = static_cast<long>(info.st_size);
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        long done = 0;
        while (done < size) {
            const ssize_t got = ::read(file, buffer.data() + done, static_cast<size_t>(size - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        if (done == size) {
            id.assign(buffer.data(), size);
            result = kRead;
        }
    }
    ::close(file);
    return result;
}

bool writeAll(int file, const char* bytes, long size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool generateIdentifier(VlObjects::SoString& id)
{
    unsigned char* bytes = static_cast<unsigned char*>(appMalloc(kIdentifierBytes, nullptr));
    if (bytes == nullptr)
        return false;
    const bool generated = Bindings::randomBytes(bytes, kIdentifierBytes);
    if (generated)
        appendHex(id, bytes, kIdentifierBytes);
    VlObjects::SoHeap::freeHeap(bytes);
    return generated;
}

// Writes a fresh identifier to a new temporary file of the folder, named in temporary.
bool writeTemporary(int folder, const char* name, VlObjects::SoString& fresh, VlObjects::SoString& temporary)
{
    if (!generateIdentifier(fresh))
        return false;
    temporary << "." << name << ".new." << static_cast<unsigned long>(::getpid()) << "." << sTemporaryCounter++;
    const int file
        = ::openat(folder, temporary.text(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kIdentifierFileMode);
    if (file < 0)
        return false;
    const bool written = ::fchmod(file, kIdentifierFileMode) == 0 && writeAll(file, fresh.text(), fresh.length())
        && ::fsync(file) == 0;
    const bool closed = ::close(file) == 0;
    if (written && closed)
        return true;
    ::unlinkat(folder, temporary.text(), 0);
    return false;
}

// Writes a fresh identifier to a temporary file and links it into place, so that a
// reader never sees a half-written file and of two processes starting at once, the
// one that links second adopts what the first wrote.
void createIdentifier(int folder, const char* name, VlObjects::SoString& id)
{
    VlObjects::SoString fresh;
    VlObjects::SoString temporary;
    if (!writeTemporary(folder, name, fresh, temporary))
        return;
    if (::linkat(folder, temporary.text(), folder, name, 0) == 0) {
        id = fresh;
    } else if (errno == EEXIST) {
        readIdentifier(folder, name, id);
    } else if (::renameat2(folder, temporary.text(), folder, name, RENAME_NOREPLACE) == 0) {
        id = fresh;  // a file system without hard links
    } else if (errno == EEXIST) {
        readIdentifier(folder, name, id);
    }
    ::unlinkat(folder, temporary.text(), 0);
}

int lockFolder(int folder, int operation)
{
    int result;
    do
        result = ::flock(folder, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Renames a fresh identifier over an unfit one. Under the folder's lock, so that of two
// processes finding the unfit file at once, the second takes what the first put in
// place instead of replacing it again and leaving the first with a key nobody shares.
void replaceIdentifier(int folder, const char* name, VlObjects::SoString& id)
{
    if (lockFolder(folder, LOCK_EX) != 0)
        return;
    const ReadResult found = readIdentifier(folder, name, id);
    if (found == kMissing) {
        createIdentifier(folder, name, id);
    } else if (found == kUnfit) {
        VlObjects::SoString fresh;
        VlObjects::SoString temporary;
        if (writeTemporary(folder, name, fresh, temporary)) {
            if (::renameat(folder, temporary.text(), folder, name) == 0)
                id = fresh;
            else
                ::unlinkat(folder, temporary.text(), 0);
        }
    }
    lockFolder(folder, LOCK_UN);
}

int openIdentityFolder(const VlObjects::SoString& path)
{
    return ::open(path.text(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The identifier of that name, read once per process while it fits the cache.
VlObjects::SoString cachedIdentifier(IdentifierCache& cache, const char* name)
{
    pthread_mutex_lock(&gIdentityMutex);
    VlObjects::SoString id;
    if (cache.length == 0) {
        id = getID(name);
        if (id.length() > 0 && id.length() <= kMaxCachedLength) {
            std::memcpy(cache.text, id.text(), static_cast<size_t>(id.length()));
            cache.length = id.length();
        }
    } else {
        id.assign(cache.text, cache.length);
    }
    pthread_mutex_unlock(&gIdentityMutex);
    return id;
}

}  // namespace

VlObjects::SoString getID(const char* name)
{
    VlObjects::SoString id;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0' || name == nullptr || *name == '\0')
        return id;
    VlObjects::SoString folderPath(home);
    folderPath << kIdentityFolder;
    int folder = openIdentityFolder(folderPath);
    if (folder < 0 && errno == ENOENT) {
        ::mkdir(folderPath.text(), kIdentityFolderMode);
        folder = openIdentityFolder(folderPath);
    }
    if (folder < 0)
        return id;
    const ReadResult found = readIdentifier(folder, name, id);
    if (found == kMissing)
        createIdentifier(folder, name, id);
    else if (found == kUnfit)
        replaceIdentifier(folder, name, id);
    ::close(folder);
    return id;
}

VlObjects::SoString getMD5(const char* bytes, long length)
{
    const DigestPiece text = {bytes, length};
    return getMD5(&text, 1);
}

VlObjects::SoString getMD5(const DigestPiece* pieces, int count)
{
    const VlObjects::SoString key = cachedIdentifier(gMD5ID, kDigestKeyName);
    VlObjects::SoString digest;
    // Without the user's key a digest would be one that anybody can compute: give none, so that
    // messages are neither signed nor accepted with it.
    if (key.length() == 0 || !Bindings::setup() || count < 0 || count > kMaxDigestPieces)
        return digest;
    // key "+" text "+" key, hashed in place rather than joined.
    VlObjects::SoString opening(key);
    opening << '+';
    VlObjects::SoString closing("+");
    closing << key;
    Bindings::Bytes parts[kMaxDigestPieces + 2];
    parts[0] = {opening.text(), static_cast<unsigned long>(opening.length())};
    for (int i = 0; i < count; ++i)
        parts[i + 1] = {pieces[i].bytes, static_cast<unsigned long>(pieces[i].length)};
    parts[count + 1] = {closing.text(), static_cast<unsigned long>(closing.length())};
    unsigned char buffer[Bindings::kMaxDigestSize];
    const long size = static_cast<long>(Bindings::sha1(parts, count + 2, buffer));
    appendHex(digest, buffer, size < kMaxDigestBytes ? size : kMaxDigestBytes);
    return digest;
}

VlObjects::SoString getMD5(const VlObjects::SoString& text)
{
    return getMD5(text.text(), text.length());
}

VlObjects::SoString getUserID()
{
    return cachedIdentifier(gUserID, kUserIDName);
}

VlObjects::SoString getSignature()
{
    return getUserID();
}

VlObjects::SoString getSecurityID()
{
    return getUserID();
}

}  // namespace TressilTalkUtils
