#pragma once
#include "BaseInterAppStream.h"
#include "InterAppStream.h"
#include "TressilTalk.h"
#include "TressilTalkContext.h"
#include "TressilTalkEndpointTimes.h"
#include "TressilTalkInitTerm.h"
#include "TressilTalkMessage.h"
#include "TressilTalkMsgHandler.h"
#include "TressilTalkWaitTimes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using VlObjects::SoString;
using VlObjects::TressilTalk;
using VlObjects::TressilTalkContext;
using Message = VlObjects::TressilTalk::Message;

inline std::string str(const SoString& text)
{
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

// What a handler saw: kind, type, body and the reply serials of each message.
struct Seen {
    int kind;
    std::string type;
    std::string body;
    unsigned long serial;
};

// A handler that records what it is given and answers with a set code and text.
class RecordingHandler : public TressilTalk::MsgHandler {
public:
    RecordingHandler(std::vector<Seen>* log, const char* type = "Vorlang", unsigned long serial = ~0UL, long code = 0,
        const char* result = "")
        : mLog(log), mType(type), mSerial(serial), mCode(code), mResult(result)
    {
    }
    long handleMessage(int kind, Message& message, SoString* resultText) override
    {
        mLog->push_back(Seen {kind, str(message.mType), str(message.mBody), message.mSerialNumber});
        if (mThrow)
            throw 1;
        if (resultText != nullptr)
            resultText->assign(mResult.c_str());
        return mCode;
    }
    SoString getMsgType() const override { return SoString(mType.c_str()); }
    unsigned long getSerialNumber() const override { return mSerial; }

    bool mThrow = false;

private:
    std::vector<Seen>* mLog;
    std::string mType;
    unsigned long mSerial;
    long mCode;
    std::string mResult;
};

// Every test gets a HOME and a runtime folder of its own, a synchronous set-up under
// "tester-1.0" and short cycles; the shut-down afterwards drops the context.
class EndpointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp ? tmp : "/tmp") + "/endpoint.XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        mFolder = base;
        // One HOME for the whole program: the process keeps the user's key it read first,
        // and its peers must sign with the same one.
        static const std::string home = mFolder + "/home";
        if (home.compare(0, mFolder.size(), mFolder) == 0) {
            ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        }
        const std::string runtime = mFolder + "/run";
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        mAuthentication = Message::getAuthentication();
        mCreateDigest = Message::getCreateDigest();
        TressilTalkData::EndpointTimes::setCycleMilliseconds(10);
        TressilTalkData::WaitTimes::setPingSecondMilliseconds(100);
        if (setUpMessaging()) {
            ASSERT_TRUE(TressilTalk::InitTerm::init(SoString("tester-1.0"), true));
        }
    }

    void TearDown() override
    {
        TressilTalk::InitTerm::exit();
        TressilTalkData::EndpointTimes::reset();
        TressilTalkData::WaitTimes::reset();
        Message::setAuthentication(mAuthentication);
        Message::setCreateDigest(mCreateDigest);
    }

    virtual bool setUpMessaging() const { return true; }

    static std::unique_ptr<BaseInterAppStream> open(const char* name)
    {
        return std::unique_ptr<BaseInterAppStream>(new InterAppStream(SoString(name)));
    }

    // The messages that arrive at stream within the wait, read from its blocks.
    static std::vector<std::unique_ptr<Message>> collect(
        BaseInterAppStream& stream, std::size_t count, int waitMs = 3000)
    {
        std::vector<std::unique_ptr<Message>> messages;
        for (int waited = 0; messages.size() < count && waited < waitMs; waited += 10) {
            stream.waitForMessage(10);
            while (stream.receive()) {}
            const SoString texts = stream.getMessages();
            const char* next = texts.text();
            while (next != nullptr && *next != '\0') {
                std::unique_ptr<Message> message(new Message());
                const char* after = message->readFromString(next);
                if (after == nullptr || after <= next)
                    break;
                next = after;
                messages.push_back(std::move(message));
            }
        }
        return messages;
    }

    static Message request(const char* target, const char* body, const char* responses = "")
    {
        Message message;
        message.mTarget.assign(target);
        message.mType.assign("Vorlang");
        message.mBody.assign(body);
        message.mResponseRequest.assign(responses);
        return message;
    }

    std::string mFolder;
    bool mAuthentication = true;
    bool mCreateDigest = true;
};
