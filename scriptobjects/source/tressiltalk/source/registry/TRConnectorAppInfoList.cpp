/*
 * Keeps the records in an owning vector and searches it front to back, so with equal specifiers
 * the earlier record wins. The operations call each other while holding the list's lock, which
 * therefore has to be re-entrant. mCurrent points at the record update() wrote last, so code that
 * deletes records has to reset it. Redirects are followed recursively, and the path found at the
 * end is written into the redirecting record.
 */
#include "TRConnectorAppInfoList.h"

#include "ObjectLock.h"
#include "TressilTalkSpecifier.h"

#include <cstring>

namespace VlObjects {

namespace {

enum ChainEnd {
    kNoTarget,  // no redirect, or a redirect to a specifier without record
    kPathFound,
    kCycle,  // the chain comes back to a record already on it
};

// Compares addresses, not contents, because two separate records may be equal in every compared
// field.
bool onChain(const SoVector<const TRConnectorAppInfo>& chain, const TRConnectorAppInfo* record)
{
    for (long i = 0; i < chain.count(); ++i)
        if (chain.at(i) == record)
            return true;
    return false;
}

}  // namespace

TRConnectorAppInfoList::TRConnectorAppInfoList() : mCurrent(nullptr) {}

TRConnectorAppInfoList::~TRConnectorAppInfoList()
{
    clear();
}

long TRConnectorAppInfoList::count() const
{
    ObjectLock lock(this);
    return mItems.count();
}

bool TRConnectorAppInfoList::append(TRConnectorAppInfo* record)
{
    if (record == nullptr)
        return false;
    ObjectLock lock(this);
    // Only a fully equal record is refused: one with the same specifier but another path is added,
    // and lookups keep finding the earlier one.
    if (isInList(*record)) {
        delete record;
        return false;
    }
    mItems.append(record);
    return true;
}

bool TRConnectorAppInfoList::isInList(const TRConnectorAppInfo& record) const
{
    ObjectLock lock(this);
    for (long i = 0; i < mItems.count(); ++i)
        if (*mItems.at(i) == record)
            return true;
    return false;
}

bool TRConnectorAppInfoList::update(const TRConnectorAppInfo& record)
{
    ObjectLock lock(this);
    // Repeated updates of one record skip the search this way.
    if (mCurrent != nullptr && mCurrent->mSpecifier.compare(record.mSpecifier.text()) == 0) {
        mCurrent->assign(record);
        return true;
    }
    if (TRConnectorAppInfo* found = find(record.mSpecifier, nullptr)) {
        found->assign(record);
        mCurrent = found;
        return true;
    }
    if (record.mSpecifier.length() == 0)
        return false;
    mCurrent = new TRConnectorAppInfo(record);
    mItems.append(mCurrent);
    return true;
}

TRConnectorAppInfo* TRConnectorAppInfoList::findExactly(const char* specifier, long* index) const
{
    for (long i = 0; i < mItems.count(); ++i) {
        if (std::strcmp(mItems.at(i)->mSpecifier.text(), specifier) == 0) {
            if (index != nullptr)
                *index = i;
            return mItems.at(i);
        }
    }
    return nullptr;
}

TRConnectorAppInfo* TRConnectorAppInfoList::find(const SoString& specifier, long* index) const
{
    if (index != nullptr)
        *index = -1;
    ObjectLock lock(this);
    if (TRConnectorAppInfo* found = findExactly(specifier.text(), index))
        return found;
    TressilTalk::Specifier withoutInstance(specifier.text(), false);
    withoutInstance.setInstance(SoString());
    // An unchanged text had no instance to strip, so a second search would only repeat the first.
    if (withoutInstance.compare(specifier.text()) == 0)
        return nullptr;
    return findExactly(withoutInstance.text(), index);
}

bool TRConnectorAppInfoList::find(const SoString& specifier, TRConnectorAppInfo& out, long* index) const
{
    // Held across search and copy, so that no other thread deletes the record in between.
    ObjectLock lock(this);
    const TRConnectorAppInfo* found = find(specifier, index);
    if (found == nullptr)
        return false;
    out.assign(*found);
    return true;
}

// The record stays the list's, and the lock is gone on return: the caller must keep others from
// removing it while it is used.
TRConnectorAppInfo* TRConnectorAppInfoList::get(long index) const
{
    ObjectLock lock(this);
    return mItems.at(index);
}

bool TRConnectorAppInfoList::getItemAt(long index, TRConnectorAppInfo& out) const
{
    ObjectLock lock(this);
    const TRConnectorAppInfo* record = mItems.at(index);
    if (record == nullptr)
        return false;
    out.assign(*record);
    return true;
}

bool TRConnectorAppInfoList::remove(const TRConnectorAppInfo& record)
{
    ObjectLock lock(this);
    for (long i = 0; i < mItems.count(); ++i) {
        if (*mItems.at(i) == record) {
            delete mItems.removeAt(i);
            // Reset even when another record was removed; the next update() merely has to search
            // again.
            mCurrent = nullptr;
            return true;
        }
    }
    return false;
}

void TRConnectorAppInfoList::clear()
{
    ObjectLock lock(this);
    while (mItems.count() > 0)
        delete mItems.removeAt(mItems.count() - 1);
    mCurrent = nullptr;
}

bool TRConnectorAppInfoList::resolveRedirectTo()
{
    ObjectLock lock(this);
    bool anyRedirect = false;
    for (long i = 0; i < mItems.count(); ++i) {
        TRConnectorAppInfo* record = mItems.at(i);
        if (record->mRedirectTo.length() == 0)
            continue;
        anyRedirect = true;
        SoVector<const TRConnectorAppInfo> chain;
        // The chain begins with the record itself, so a redirect to its own specifier already
        // counts as a cycle.
        chain.append(record);
        SoString path;
        // mRedirectTo is kept, so later walks still run to the end of the chain and the order of
        // the records does not matter.
        if (resolveChain(*record, chain, path) == kPathFound)
            record->mPath = path;
    }
    return anyRedirect;
}

// The path at the end of the chain that starts at record: the path of the last record
// that redirects nowhere further. A cycle leaves every record on it unchanged.
int TRConnectorAppInfoList::resolveChain(
    const TRConnectorAppInfo& record, SoVector<const TRConnectorAppInfo>& chain, SoString& path) const
{
    if (record.mRedirectTo.length() == 0)
        return kNoTarget;
    const TRConnectorAppInfo* target = find(record.mRedirectTo, nullptr);
    if (target == nullptr)
        return kNoTarget;
    if (onChain(chain, target))
        return kCycle;
    chain.append(target);
    // For A to B to C, the call for C reports kNoTarget, so the call for B takes C's path and
    // reports kPathFound, which the call for A passes on untouched. If B redirects to an unknown
    // specifier, A gets B's own path.
    const int end = resolveChain(*target, chain, path);
    if (end == kNoTarget)
        path = target->mPath;
    return end == kCycle ? kCycle : kPathFound;
}

bool TRConnectorAppInfoList::setProcessID(const SoString& specifier, unsigned long pid)
{
    ObjectLock lock(this);
    // Exact match only: the id of an instance must not land on the record without instance that
    // find() would fall back to.
    TRConnectorAppInfo* record = findExactly(specifier.text(), nullptr);
    if (record == nullptr)
        return false;
    record->mProcessID = pid;
    return true;
}

}  // namespace VlObjects
