#pragma once
#include "SoVector.h"
#include "TRConnectorAppInfoList.h"
#include "XRDIterator.h"
#include "XRDPayloadJoin.h"

namespace VlObjects {

// Builds the registry's record list and group entries from the installer database,
// completing records without a path from the payloads that install them.
class XRDInitLists : public XRDIterator {
public:
    // Neither list is owned.
    XRDInitLists(TRConnectorAppInfoList& applications, SoVector<SoString>& groups);
    ~XRDInitLists() override;

    // Reads the messaging codes of the installed payloads with their paths.
    void onStart(XRDWrapper& wrapper) override;
    void onEnd(XRDWrapper& wrapper) override;
    bool onError(XRDWrapper& wrapper, const SoString& subdomain, const SoString& key) override;
    bool onAppInfo(XRDWrapper& wrapper, TRConnectorAppInfo& record) override;
    bool onGroupInfo(XRDWrapper& wrapper, const SoString& key, const SoString& group) override;

    long getJoinCount() const { return mJoins.count(); }
    const XRDPayloadJoin* getJoin(long index) const { return mJoins.at(index); }

private:
    void clearGroups();
    void clearJoins();
    void readPayload(XRDWrapper& wrapper, const SoString& code);
    const XRDPayloadJoin* findJoin(const SoString& specifier) const;
    SoString pathFromJoin(const XRDPayloadJoin& join, const TRConnectorAppInfo& record) const;

    TRConnectorAppInfoList& mApplications;
    SoVector<SoString>& mGroups;
    SoVector<XRDPayloadJoin> mJoins;
};

}  // namespace VlObjects
