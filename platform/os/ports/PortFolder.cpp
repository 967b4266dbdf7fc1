/*
 * Turns port names into socket and lock file paths inside one folder per user, and checks that
 * this folder is usable. The path functions only build strings and leave the disk alone; ready()
 * does the creating and checking. Nothing is cached, so a changed XDG_RUNTIME_DIR moves the paths
 * computed afterwards.
 */
#include "ports/PortFolder.h"

#include <openssl/sha.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vnos {

std::string PortFolder::path()
{
    char const* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return std::string(runtime) + "/tressiltalk";
    return "/tmp/tressiltalk-" + std::to_string(geteuid());
}

bool PortFolder::ready(std::string* why)
{
    std::string folder = path();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (why)
            *why = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // mkdir reports EEXIST for a link or a plain file too, so the entry itself is examined; stat
    // would follow a link and hide it.
    if (lstat(folder.c_str(), &st) != 0) {
        if (why)
            *why = "cannot read " + folder;
        return false;
    }
    char const* fault = nullptr;
    if (S_ISLNK(st.st_mode))
        fault = "is a symbolic link";
    else if (!S_ISDIR(st.st_mode))
        fault = "is not a folder";
    else if (st.st_uid != geteuid())
        fault = "belongs to another user";
    else if (st.st_mode & 077)
        fault = "is open to group or others";
    if (fault && why)
        *why = folder + " " + fault;
    return fault == nullptr;
}

std::string PortFolder::fileName(std::string const& portName)
{
    static char const hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < portName.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(portName[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || (c == '.' && i > 0);
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Room for the folder, a slash and the ".lock" of the lock file beside the socket.
    long room = long(sizeof(sockaddr_un::sun_path)) - 1 - long(path().size()) - 1;
    // Where sun_path has 108 bytes, as on Linux, a folder path of 21 leaves 108 - 1 - 21 - 1 = 85
    // for the name. The 5 is the length of ".lock".
    if (out.empty() || long(out.size()) > room || out.size() + 5 > 255) {
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<unsigned char const*>(portName.data()), portName.size(), digest);
        // A '#' within a port name is escaped as %23, so a hashed name cannot equal an escaped
        // one.
        out = "#";
        for (unsigned char b : digest) {
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string PortFolder::socketPath(std::string const& portName)
{
    return path() + "/" + fileName(portName);
}

std::string PortFolder::lockPath(std::string const& portName)
{
    return socketPath(portName) + ".lock";
}

}  // namespace vnos
