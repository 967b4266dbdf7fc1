#pragma once
#include "SoLockable.h"
#include "SoString.h"
#include "SoVector.h"
#include "TressilTalk.h"

namespace VlObjects {

class TressilTalkConnector;
class TressilTalkThread;

// The process-wide state of the messaging system: its endpoints, the main one among them,
// the serial counter and the background thread. Endpoints without a context of their own
// follow the current one.
class TressilTalkContext : public SoLockable {
public:
    explicit TressilTalkContext(const SoString& name);
    ~TressilTalkContext() override;
    TressilTalkContext(const TressilTalkContext&) = delete;
    TressilTalkContext& operator=(const TressilTalkContext&) = delete;

    static TressilTalkContext* getCurrentContext();
    static void setCurrentContext(TressilTalkContext* context);
    // The current context without waiting for the set-up.
    static TressilTalkContext* peekCurrentContext();

    void appendContext(TressilTalkContext& other);
    TressilTalk* findInstance(const TressilTalk* endpoint) const;
    TressilTalk* findInstance(const SoString& name) const;
    void appendInstance(TressilTalk* endpoint);
    void removeInstance(TressilTalk* endpoint);
    void setMainInstance(TressilTalk* endpoint);
    TressilTalk* getMainInstance() const;
    long getNumberOfInstances() const;
    TressilTalk* getNthInstance(long index) const;

    unsigned long getNextSerialNumber();
    // The serial the next message gets, without taking it.
    unsigned long peekNextSerialNumber() const;
    bool isLogging() const;
    void setLogging(bool on);
    TressilTalkThread* getThread() const { return mThread; }
    SoString getAppSpecifier() const;
    TressilTalkConnector* getConnector() const;
    SoString getSignature() const;
    void appendDiagnostics(SoString& out, const SoString& root) const;

    // Set by the endpoint that had to set the messaging system up itself: such a context
    // goes with its last endpoint.
    static void setDeleteWithLastInstance(TressilTalkContext* context);
    static TressilTalkContext* getDeleteWithLastInstance();

private:
    TressilTalkThread* mThread;
    unsigned long mNextSerialNumber;
    SoVector<TressilTalk> mEndpoints;
    TressilTalk* mMainEndpoint;
    bool mLogging;
    mutable SoString mSignature;
    // Set while the destructor deletes the endpoints still listed.
    bool mDying;
};

}  // namespace VlObjects
