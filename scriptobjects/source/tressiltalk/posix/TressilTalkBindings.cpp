/*
 * Looks up file, digest and random functions by name in two framework bundles and calls them
 * through the addresses found. Every wrapper goes through bound, which runs setup under a mutex
 * and hands out an address only when both tables are complete. One missing name therefore makes
 * all wrappers report failure, not just its own. Nothing here unloads the bundles, so the
 * addresses stay usable.
 */
#include "TressilTalkBindings.h"

#include "Bundle.h"
#include "TressilTalkSharedLib.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TressilTalkUtils {

namespace {

struct BoundFunction {
    const char* name;
    void* address;
};

BoundFunction gSystemFunctions[] = {
    {"symlink", nullptr},
    {"unlink", nullptr},
    {"mkdir", nullptr},
    {"rmdir", nullptr},
};
// Indexes into the table above, so both must keep the same order: kMkdir is 2 and picks the row
// "mkdir".
enum { kSymlink, kUnlink, kMkdir, kRmdir };

BoundFunction gSecurityFunctions[] = {
    {"EVP_Digest", nullptr},
    {"EVP_sha1", nullptr},
    {"RAND_bytes", nullptr},
    {"EVP_MD_CTX_new", nullptr},
    {"EVP_MD_CTX_free", nullptr},
    {"EVP_DigestInit_ex", nullptr},
    {"EVP_DigestUpdate", nullptr},
    {"EVP_DigestFinal_ex", nullptr},
};
enum { kDigest, kSha1, kRandomBytes, kContextNew, kContextFree, kDigestInit, kDigestUpdate, kDigestFinal };

const char* const kSystemFramework = "System.framework";
const char* const kSecurityFramework = "Security.framework";

pthread_mutex_t gSetupMutex = PTHREAD_MUTEX_INITIALIZER;
SharedLib::Handle gSystemBundle = nullptr;
SharedLib::Handle gSecurityBundle = nullptr;
bool gExecutablesLoaded = false;
bool gAllBound = false;

// N is deduced from the array, so a new row is bound without further changes. The lookup comes
// before the test of all, so the remaining rows are still filled after a miss.
template <size_t N>
bool bind(SharedLib::Handle bundle, BoundFunction (&table)[N])
{
    bool all = true;
    for (BoundFunction& function : table) {
        function.address = SharedLib::getFunctionPtr(bundle, function.name);
        all = all && function.address != nullptr;
    }
    return all;
}

// Loads one framework's executable when that has not happened yet.
bool load(const char* framework, SharedLib::Handle& bundle)
{
    // A bundle made by an earlier call is kept, so a retry after a failed load repeats only
    // loadExecutable.
    if (bundle == nullptr && SharedLib::createFrameworkBundleFromName(framework, bundle, true, false) != 0)
        return false;
    return bundle->loadExecutable();
}

// Reading the address without the mutex works because setup answers true only after
// gExecutablesLoaded is set, and from then on the tables are not written again.
template <class Function>
Function bound(const BoundFunction& function)
{
    return Bindings::setup() ? reinterpret_cast<Function>(function.address) : nullptr;
}

}  // namespace

bool Bindings::setup()
{
    pthread_mutex_lock(&gSetupMutex);
    // The flag is set only after both executables load. If the second fails, the next call binds
    // the system table again and retries the second. A name missing from a loaded library is
    // final: the flag is set, gAllBound stays false and no later call looks again.
    if (!gExecutablesLoaded && load(kSystemFramework, gSystemBundle)) {
        const bool systemBound = bind(gSystemBundle, gSystemFunctions);
        if (load(kSecurityFramework, gSecurityBundle)) {
            gAllBound = bind(gSecurityBundle, gSecurityFunctions) && systemBound;
            gExecutablesLoaded = true;
        }
    }
    const bool allBound = gAllBound;
    pthread_mutex_unlock(&gSetupMutex);
    return allBound;
}

int Bindings::symlink(const char* target, const char* linkPath)
{
    // decltype takes only the type from the system header, so the call has the declared signature
    // but goes through the address that was looked up.
    auto function = bound<decltype(&::symlink)>(gSystemFunctions[kSymlink]);
    return function != nullptr ? function(target, linkPath) : -1;
}

int Bindings::unlink(const char* path)
{
    auto function = bound<decltype(&::unlink)>(gSystemFunctions[kUnlink]);
    return function != nullptr ? function(path) : -1;
}

int Bindings::mkdir(const char* path, unsigned int mode)
{
    auto function = bound<decltype(&::mkdir)>(gSystemFunctions[kMkdir]);
    return function != nullptr ? function(path, static_cast<mode_t>(mode)) : -1;
}

int Bindings::rmdir(const char* path)
{
    auto function = bound<decltype(&::rmdir)>(gSystemFunctions[kRmdir]);
    return function != nullptr ? function(path) : -1;
}

unsigned int Bindings::sha1(const void* data, unsigned long size, unsigned char* digest)
{
    // The digest call is given no buffer size, so the size promised to callers must cover the
    // longest digest the library can write.
    static_assert(kMaxDigestSize >= EVP_MAX_MD_SIZE, "digest buffer too small");
    auto digestData = bound<decltype(&::EVP_Digest)>(gSecurityFunctions[kDigest]);
    auto sha1Algorithm = bound<decltype(&::EVP_sha1)>(gSecurityFunctions[kSha1]);
    if (digestData == nullptr || sha1Algorithm == nullptr)
        return 0;
    unsigned int length = 0;
    if (digestData(data, size, digest, &length, sha1Algorithm(), nullptr) != 1)
        return 0;
    return length;
}

unsigned int Bindings::sha1(const Bytes* pieces, int count, unsigned char* digest)
{
    auto sha1Algorithm = bound<decltype(&::EVP_sha1)>(gSecurityFunctions[kSha1]);
    auto newContext = bound<decltype(&::EVP_MD_CTX_new)>(gSecurityFunctions[kContextNew]);
    auto freeContext = bound<decltype(&::EVP_MD_CTX_free)>(gSecurityFunctions[kContextFree]);
    auto init = bound<decltype(&::EVP_DigestInit_ex)>(gSecurityFunctions[kDigestInit]);
    auto update = bound<decltype(&::EVP_DigestUpdate)>(gSecurityFunctions[kDigestUpdate]);
    auto finish = bound<decltype(&::EVP_DigestFinal_ex)>(gSecurityFunctions[kDigestFinal]);
    if (sha1Algorithm == nullptr || newContext == nullptr || freeContext == nullptr || init == nullptr
        || update == nullptr || finish == nullptr)
        return 0;
    EVP_MD_CTX* context = newContext();
    if (context == nullptr)
        return 0;
    unsigned int length = 0;
    // From here done carries the first failure forward: it stops the loop and skips finish. A
    // count of 0 makes no update and gives the digest of empty input.
    bool done = init(context, sha1Algorithm(), nullptr) == 1;
    for (int i = 0; done && i < count; ++i)
        done = update(context, pieces[i].data, pieces[i].size) == 1;
    // finish may have set length before failing, and 0 is the only failure sign callers get. The
    // context is freed on both outcomes.
    if (!done || finish(context, digest, &length) != 1)
        length = 0;
    freeContext(context);
    return length;
}

bool Bindings::randomBytes(unsigned char* bytes, int count)
{
    auto generate = bound<decltype(&::RAND_bytes)>(gSecurityFunctions[kRandomBytes]);
    return generate != nullptr && generate(bytes, count) == 1;
}

}  // namespace TressilTalkUtils
