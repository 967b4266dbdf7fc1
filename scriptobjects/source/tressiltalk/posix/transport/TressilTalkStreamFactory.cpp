/*
 * Tries stream names one after another and hands out the first stream whose port could be claimed.
 * openIfGood has to build a stream to find out, and deletes it when it is not good.
 */
#include "TressilTalkStreamFactory.h"

#include "InterAppStream.h"
#include "TressilTalkSpecifier.h"

using VlObjects::SoString;

namespace TressilTalkUtils {

namespace {

const long kLastInstance = 8;

BaseInterAppStream* openIfGood(const SoString& name)
{
    BaseInterAppStream* stream = new InterAppStream(name);
    if (stream->isGood())
        return stream;
    delete stream;
    return nullptr;
}

}  // namespace

BaseInterAppStream* createNextAvailableInterAppStream(const SoString& name)
{
    if (name.length() == 0)
        return nullptr;
    if (BaseInterAppStream* stream = openIfGood(name))
        return stream;
    VlObjects::TressilTalk::Specifier specifier(name.text(), false);
    // An overlong name gives no specifier, and instances of nothing are no names either.
    if (specifier.length() == 0 || specifier.instance().length() > 0)
        return nullptr;
    // With "app" taken, this tries app_1, app_2 and so on up to app_8; setInstance replaces the
    // previous number.
    for (long n = 1; n <= kLastInstance; ++n) {
        SoString instance;
        instance << n;
        specifier.setInstance(instance);
        if (BaseInterAppStream* stream = openIfGood(specifier))
            return stream;
    }
    return nullptr;
}

}  // namespace TressilTalkUtils
