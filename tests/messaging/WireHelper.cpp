// Second process for the digest tests: prints one message text, written with the
// digest line on, whose body is its argument.
#include "TressilTalkMessage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    VlObjects::TressilTalk::Message::setCreateDigest(true);
    VlObjects::TressilTalk::Message message;
    message.mTarget.assign("kod-19.0");
    message.mSender.assign("srdhoardex-19.0");
    message.mSerialNumber = 41;
    message.mBody.assign(argv[1]);
    VlObjects::SoString text;
    if (!message.writeToString(text))
        return 1;
    std::fwrite(text.text(), 1, static_cast<size_t>(text.length()), stdout);
    return 0;
}
