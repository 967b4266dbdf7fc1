#pragma once
#include "SoString.h"
#include "SoVector.h"
#include "Thread.h"
#include "TressilTalk.h"

#include <condition_variable>
#include <mutex>

class BaseInterAppStream;

namespace VlObjects {

class TressilTalkContext;

// The context's worker: answers pings on a stream of its own ("#thread"), reads and
// retries the endpoints' messages every cycle and keeps the ping table. The table has a
// short lock of its own, so the host's status reports never wait for a cycle.
class TressilTalkThread : public Thread {
public:
    static const char* const TR_PING;
    static const char* const TR_ECHO_REQUEST;
    static const char* const TR_ECHO_RESPONSE;
    static const char* const TR_MAIN;
    static const char* const TR_STATUS;
    static const char* const TR_IDLE;
    static const char* const TR_PUMPING;
    static const char* const TR_BUSY;
    static const char* const TR_UNDEFINED;
    static const char* const TR_SEE_BODY;
    static const char* const TR_LAUNCHED;
    static const char* const TR_DIAGNOSTICS;
    static const char* const TR_INFO;
    static const char* const TR_FWDMESSAGES;
    static const char* const TR_FWDLOGS;
    static const char* const TR_FWDERRORS;
    static const char* const TR_NOINTERAPPSTREAM;
    static const char* const TR_LAUNCHPARAMS;
    static const char* const TR_SETUPTIME;
    static const char* const TR_IDLE_HANDLER;

    class PingData;

    TressilTalkThread(TressilTalkContext* context, const SoString& name);
    ~TressilTalkThread() override;

    void run() override;
    bool stop() override;
    // Opens the thread's stream unless it has one; its name is then the thread's specifier.
    bool openStream();

    bool setKeyValuePair(const SoString& key, const SoString& value);
    SoString getValueForKey(const SoString& key) const;
    long locateKey(const SoString& key) const;
    bool setTimeout(const SoString& key, long seconds);
    void removeExpiredPingData();
    bool setHandler(const SoString& key, TressilTalk::MsgHandler* handler);
    TressilTalk::MsgHandler* findHandler(const SoString& key) const;

    SoString getSpecifier() const;
    static SoString createThreadSpecifier(const SoString& name);
    static TressilTalkThread* getMainThread();
    SoString ping(const SoString& target, const SoString& key, long timeout, const SoString& value) const;
    [[nodiscard]] bool sendResponse(const TressilTalk::Message& request, const SoString& answer);
    bool isIdle() const;
    bool setContext(TressilTalkContext* context);
    TressilTalkContext* getContext() const;
    void appendDiagnostics(SoString& out, const SoString& root) const;

    // One cycle, as the loop runs it; public so that a caller can drive the thread's work.
    void runLocked();

private:
    bool isStopped() const;
    void answerPings();
    void moveEndpointMessages();
    bool busyLocked(double now) const;

    bool mStop;
    SoString mSpecifier;
    TressilTalkContext* mContext;
    BaseInterAppStream* mStream;
    bool mStreamGood;
    SoVector<PingData> mPingTable;
    double mAveragePumpInterval;
    double mLastPumpTime;
    mutable std::mutex mTableMutex;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
};

class TressilTalkThread::PingData : public SoHeap {
public:
    PingData(const SoString& key, const SoString& value);
    ~PingData() override;
    PingData(const PingData&) = delete;
    PingData& operator=(const PingData&) = delete;

    SoString mKey;
    SoString mValue;
    TressilTalk::MsgHandler* mHandler;
    long long mExpiry;
};

// The ping table of the current context's thread, through the endpoint class.
class TressilTalk::Thread {
public:
    static bool setPingValue(const SoString& key, const SoString& value);
    static SoString getPingValue(const SoString& key);
    static bool setPingHandler(const SoString& key, MsgHandler* handler);
    static MsgHandler* getPingHandler(const SoString& key);
    static SoString ping(const SoString& target, const SoString& key, long timeout, const SoString& value);
};

}  // namespace VlObjects
