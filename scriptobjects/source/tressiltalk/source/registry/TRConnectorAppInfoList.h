#pragma once
#include "SoLockable.h"
#include "SoVector.h"
#include "TRConnectorAppInfo.h"

namespace VlObjects {

// The registry's records, owned by the list. Every operation holds the list's lock.
class TRConnectorAppInfoList : public SoLockable {
public:
    TRConnectorAppInfoList();
    ~TRConnectorAppInfoList() override;
    TRConnectorAppInfoList(const TRConnectorAppInfoList&) = delete;
    TRConnectorAppInfoList& operator=(const TRConnectorAppInfoList&) = delete;

    long count() const;

    // Takes ownership. A record equal to one in the list is deleted and refused.
    bool append(TRConnectorAppInfo* record);
    bool isInList(const TRConnectorAppInfo& record) const;
    // Copies the record over the one with its specifier (the current one first), or
    // appends a copy; the record it wrote becomes current. False for an empty specifier.
    bool update(const TRConnectorAppInfo& record);

    // The first record whose specifier is the text, else the first for the text without
    // its instance (name_2-1.0 finds name-1.0). index, when given, gets its index or -1.
    TRConnectorAppInfo* find(const SoString& specifier, long* index) const;
    bool find(const SoString& specifier, TRConnectorAppInfo& out, long* index) const;
    TRConnectorAppInfo* get(long index) const;
    // False, with out left alone, for an index outside the list.
    bool getItemAt(long index, TRConnectorAppInfo& out) const;

    // Removes and deletes the first record equal to the given one.
    bool remove(const TRConnectorAppInfo& record);
    void clear();

    // Gives every record with a redirect the path at the end of its chain; true when a
    // record has a redirect.
    bool resolveRedirectTo();
    // For the record whose specifier is exactly the text.
    bool setProcessID(const SoString& specifier, unsigned long pid);

private:
    TRConnectorAppInfo* findExactly(const char* specifier, long* index) const;
    int resolveChain(const TRConnectorAppInfo& record, SoVector<const TRConnectorAppInfo>& chain, SoString& path) const;

    SoVector<TRConnectorAppInfo> mItems;
    TRConnectorAppInfo* mCurrent;
};

}  // namespace VlObjects
