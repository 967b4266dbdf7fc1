// Second process for the digest tests: waits until its standard input closes, so that
// several copies can start at the same instant, then prints the keyed digest of its
// argument.
#include "TressilTalkIdentity.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    char buffer[64];
    while (read(0, buffer, sizeof buffer) > 0) {}
    const VlObjects::SoString digest = TressilTalkUtils::getMD5(VlObjects::SoString(argv[1]));
    std::printf("%s\n", digest.text());
    return 0;
}
