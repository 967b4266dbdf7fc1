#include "BaseInterAppStream.h"

#include "ObjectLock.h"

#include <cstring>
#include <new>

using VlObjects::ObjectLock;
using VlObjects::SoString;

namespace {

// Buffers of taken text kept for blocks to come, so that a stream that receives large
// blocks does not allocate fresh memory for each.
const std::size_t kSpareBuffers = 4;
const std::size_t kLargestSpareBuffer = 4u << 20;

}  // namespace

const char* const BaseInterAppStream::kPortNamePrefix = "\\\\.\\port\\Tam_and_Lorn_";

BaseInterAppStream::BaseInterAppStream(const SoString& name) : mName(name), mPortNamePrefix(kPortNamePrefix) {}

BaseInterAppStream::~BaseInterAppStream() {}

bool BaseInterAppStream::isEmpty() const
{
    ObjectLock lock(this);
    return mReceiveBuffer.empty();
}

SoString BaseInterAppStream::getMessages()
{
    ObjectLock lock(this);
    SoString messages;
    try {
        if (mReceiveBuffer.size() == 1) {
            messages.assign(mReceiveBuffer[0].data(), static_cast<long>(mReceiveBuffer[0].size()));
        } else if (!mReceiveBuffer.empty()) {
            std::string joined;
            for (const std::string& block : mReceiveBuffer)
                joined += block;
            messages.assign(joined.data(), static_cast<long>(joined.size()));
        }
    } catch (const std::bad_alloc&) {
        messages.assign("", 0);  // what could not be handed out is dropped
    }
    spareTakenBlocks();
    return messages;
}

void BaseInterAppStream::takeMessages(std::string& texts)
{
    ObjectLock lock(this);
    if (mReceiveBuffer.size() == 1) {
        texts.swap(mReceiveBuffer[0]);
    } else {
        texts.clear();
        try {
            for (const std::string& block : mReceiveBuffer)
                texts += block;
        } catch (const std::bad_alloc&) {
            texts.clear();  // what could not be handed out is dropped
        }
    }
    spareTakenBlocks();
}

void BaseInterAppStream::spareTakenBlocks()
{
    for (std::string& block : mReceiveBuffer) {
        if (mSpareBuffers.size() >= kSpareBuffers || block.size() > kLargestSpareBuffer)
            break;
        // Its size stays: the port fills that much room without clearing it first.
        mSpareBuffers.emplace_back();
        mSpareBuffers.back().swap(block);
    }
    mReceiveBuffer.clear();
}

void BaseInterAppStream::reuseBuffer(std::string& buffer)
{
    ObjectLock lock(this);
    if (mSpareBuffers.empty())
        return;
    buffer.swap(mSpareBuffers.back());
    mSpareBuffers.pop_back();
}

BaseInterAppStream::Posted BaseInterAppStream::post(const SoString& target, const SoString& text) const
{
    return send(target, text) ? Posted::kHandedOver : Posted::kRefused;
}

bool BaseInterAppStream::flush() const
{
    return true;
}

bool BaseInterAppStream::canOpen(const SoString&) const
{
    // Only a platform stream knows how to ask the system whether a name is served.
    return false;
}

bool BaseInterAppStream::appendBlock(std::string& block)
{
    // The message reader stops at a zero byte; a line feed keeps the rest readable.
    char* const end = &block[0] + block.size();
    for (char* zero = &block[0];
         (zero = static_cast<char*>(std::memchr(zero, 0, static_cast<std::size_t>(end - zero)))) != nullptr;)
        *zero = '\n';
    if (block.empty())
        return true;
    ObjectLock lock(this);
    try {
        mReceiveBuffer.emplace_back();
    } catch (const std::bad_alloc&) {
        block.clear();
        return false;
    }
    mReceiveBuffer.back().swap(block);
    return true;
}
