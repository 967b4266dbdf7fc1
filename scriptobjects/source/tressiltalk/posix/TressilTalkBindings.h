#pragma once

namespace TressilTalkUtils {

// Functions of the system libraries bound by name at run time: the file functions of
// the C library and the digest and random functions of the security library. The
// libraries are loaded from their absolute paths on first use; a library that fails to
// load is tried again on the next call, and once both are loaded the answer stays.
class Bindings {
public:
    // True when every function of both libraries is bound.
    static bool setup();

    // Each answers -1 when the function is not bound, else the function's own result.
    static int symlink(const char* target, const char* linkPath);
    static int unlink(const char* path);
    static int mkdir(const char* path, unsigned int mode);
    static int rmdir(const char* path);

    struct Bytes {
        const void* data;
        unsigned long size;
    };

    // SHA-1 of the bytes into digest, which holds at least kMaxDigestSize bytes.
    // Answers the digest's length, 0 on failure.
    static unsigned int sha1(const void* data, unsigned long size, unsigned char* digest);
    // The same over the pieces one after the other, as if they were one run of bytes.
    static unsigned int sha1(const Bytes* pieces, int count, unsigned char* digest);
    // Fills bytes with count cryptographically strong random bytes.
    static bool randomBytes(unsigned char* bytes, int count);

    enum { kMaxDigestSize = 64 };
};

}  // namespace TressilTalkUtils
