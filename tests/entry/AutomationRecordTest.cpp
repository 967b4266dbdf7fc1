/*
 * Exercises reference-counted data records and the repository that keeps them under keys, from a
 * fresh record through lookup to release. Tests that use the repository initialize it first and
 * terminate it at the end; after that, asking for it gives an empty reference. Lifetimes are read
 * off counts, either a record's own or that of a clip which a record holds. The last test runs the
 * full round: a query record is stored, a message is broadcast, a listener finds the record by the
 * same key and writes its answer, and the sender reads it through the reference it kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/HostLog.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "kelcore/classref/Unknown.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/messaging/TypedMessage.h"
#include "lt/ScriptActions/AutomationDataRepository.h"
#include "mk/IMedia.h"
#include "lt/ScriptActions/ItemsList.h"
#include "lt/ScriptActions/PrimitiveData.h"
#include "lt/ScriptActions/ProjectManagerDialogParams.h"
#include "lt/ScriptActions/TrackingObject.h"
#include "lt/ScriptActions/TypeKeys.h"
#include "lt/ScriptActions/ViewStationMap.h"

namespace entrytest {
namespace {

namespace actions = LT::ScriptActions;
using kelcore::UTF16String;
using kelcore::classref::InterfaceID;
using kelcore::classref::InterfaceRef;
using kelcore::classref::QueryInterfaceRef;
using kelcore::classref::Unknown;

// A master clip that counts its references, so a record's release of it shows.
class CountedClip : public MK::IMasterClip {
public:
    void AddRef() const override { ++mCount; }
    // Only lowers the count and never deletes, so a clip on the stack can be handed to counting
    // references. The clip has to outlive them.
    void Release() const override { --mCount; }
    // Refuses every identifier, its own included, and nulls the output so that the caller is not
    // left with an old pointer.
    kelcore::Result QueryMap(InterfaceID const&, void** out) override
    {
        *out = nullptr;
        return kelcore::classref::kResult_NoSuchInterface;
    }
    Unknown* GetUnknown() override { return this; }
    UTF16String GetName() const override { return {}; }
    std::uint32_t GetMediaCount() const override { return 0; }
    MK::IMediaRef GetMediaAt(std::uint32_t) const override { return {}; }
    bool HasMedia(kelcore::utility::Guid const&) const override { return false; }
    InterfaceRef<Unknown> GetClip(kelcore::utility::Guid const&, std::uint32_t) const override { return {}; }
    // Mutable because AddRef and Release are const. It starts at 0, with no reference counted for
    // the creator, so it equals the number of references now held.
    mutable int mCount = 0;
};

// Gives a new record as a reference to the common base type, so that records of different kinds
// fit in one table.
template <class Record>
actions::AutomationDataRef Make()
{
    return actions::AutomationDataRef(new Record);
}

TEST(AutomationRecordTest, FreshRecordsHoldTheirInitialValues)
{
    InterfaceRef<actions::PrimitiveData> const primitive(new actions::PrimitiveData);
    EXPECT_FALSE(primitive->GetBool());
    EXPECT_EQ(primitive->GetInt(), 0);
    EXPECT_EQ(primitive->GetString(), u"");

    InterfaceRef<actions::ProjectManagerDialogParams> const archive(new actions::ProjectManagerDialogParams);
    EXPECT_TRUE(archive->GetArchiveOption());
    EXPECT_EQ(archive->GetArchivePath(), u"");
    EXPECT_EQ(archive->GetArchivedSize(), u"");

    InterfaceRef<actions::ViewStationMap> const views(new actions::ViewStationMap);
    // Filled beforehand, so that the last check shows a failed lookup leaving the caller's value
    // as it was.
    kelcore::utility::ImmutableString station(u"kept");
    actions::ViewStationMap::MasterClipRef clip;
    EXPECT_FALSE(views->GetStationId(actions::kEditView_Titles, station));
    EXPECT_FALSE(views->GetMasterClipData(actions::kEditView_ClipArt, clip));
    EXPECT_EQ(station.Get(), u"kept");
}

TEST(AutomationRecordTest, EachRecordAnswersItsOwnAndTheCommonIdentifierWithoutCounting)
{
    struct Case {
        char const* name;
        actions::AutomationDataRef record;
        InterfaceID own;
        UTF16String type;
    };
    std::vector<Case> const cases = {
        {"PrimitiveData", Make<actions::PrimitiveData>(), actions::PrimitiveData::kInterfaceID,
            actions::GetKey(actions::kAutomationDataID_PrimitiveData)},
        {"ProjectManagerDialogParams", Make<actions::ProjectManagerDialogParams>(),
            actions::ProjectManagerDialogParams::kInterfaceID,
            actions::GetKey(actions::kAutomationDataID_ProjectManagerDialogParams)},
        {"TrackingObject", Make<actions::TrackingObject>(), actions::TrackingObject::kInterfaceID,
            actions::GetKey(actions::kAutomationDataID_TrackingObject)},
        {"ViewStationMap", Make<actions::ViewStationMap>(), actions::ViewStationMap::kInterfaceID,
            actions::GetKey(actions::kAutomationDataID_ViewStationMap)},
    };
    // Taken by reference: a copy of the case would hold a second reference to the record and raise
    // the counts checked below.
    for (Case const& c : cases) {
        actions::AutomationData* const record = c.record.Get();
        // The vector copied the cases from its initializer list, and those temporaries are gone by
        // now, so one reference is left for each record.
        ASSERT_EQ(record->GetRefCount(), 1u) << c.name;
        void* asCommon = nullptr;
        void* asOwn = nullptr;
        // Starts as a non-null pointer, so that the null found later proves that the refused query
        // cleared it.
        void* asOther = record;
        EXPECT_EQ(record->QueryMap(actions::AutomationData::kInterfaceID, &asCommon), 0) << c.name;
        EXPECT_EQ(record->QueryMap(c.own, &asOwn), 0) << c.name;
        EXPECT_EQ(
            record->QueryMap(actions::ItemsList::kInterfaceID, &asOther), kelcore::classref::kResult_NoSuchInterface)
            << c.name;
        EXPECT_EQ(asCommon, static_cast<void*>(record)) << c.name;
        EXPECT_EQ(asOwn, asCommon) << c.name;
        EXPECT_EQ(asOther, nullptr) << c.name;
        EXPECT_EQ(record->GetUnknown(), static_cast<Unknown*>(record)) << c.name;
        // Two successful queries have not raised the count: QueryMap hands out plain pointers, and
        // a caller must not release them without adding a reference of its own.
        EXPECT_EQ(record->GetRefCount(), 1u) << c.name;
        {
            // A conversion to InterfaceRef does count: 2 inside this block, and 1 again once the
            // reference leaves it.
            InterfaceRef<Unknown> const unknown = *record;
            EXPECT_EQ(unknown.Get(), static_cast<Unknown*>(record)) << c.name;
            EXPECT_EQ(record->GetRefCount(), 2u) << c.name;
        }
        EXPECT_EQ(record->GetRefCount(), 1u) << c.name;
        EXPECT_EQ(record->GetType(), c.type) << c.name;
        EXPECT_FALSE(c.type.empty()) << c.name;
    }
}

TEST(AutomationRecordTest, AStoredRecordOutlivesItsCreatorUntilItsKeyIsDeleted)
{
    actions::InitializeAutomationDataRepository();
    actions::AutomationDataRepositoryRef const repository = actions::GetAutomationDataRepository();
    CountedClip clip;
    {
        InterfaceRef<actions::ViewStationMap> const views(new actions::ViewStationMap);
        // The temporary MasterClipRef is released at the end of this statement, so the count of 1
        // seen below is the reference held by the record.
        views->SetMasterClipData(actions::kEditView_Titles, actions::ViewStationMap::MasterClipRef(&clip));
        repository->AddItem(actions::typeViewStationMap, actions::AutomationDataRef(views.Get()));
    }
    EXPECT_EQ(clip.mCount, 1);  // the record lives on in the repository
    auto stored = QueryInterfaceRef<actions::ViewStationMap>(repository->GetItem(actions::typeViewStationMap));
    ASSERT_TRUE(stored);
    actions::ViewStationMap::MasterClipRef found;
    EXPECT_TRUE(stored->GetMasterClipData(actions::kEditView_Titles, found));
    EXPECT_EQ(found.Get(), &clip);
    // Both have to go before the repository's entry is deleted: found counts on the clip itself,
    // and stored would keep the record, and with it the clip's reference, alive past DeleteItem.
    found.Reset();
    stored.Reset();
    EXPECT_EQ(clip.mCount, 1);
    repository->DeleteItem(actions::typeViewStationMap);
    EXPECT_EQ(clip.mCount, 0);  // the repository's was the last reference: the record and its maps are gone
    EXPECT_FALSE(repository->GetItem(actions::typeViewStationMap));
    actions::TerminateAutomationDataRepository();
}

TEST(AutomationRecordTest, MissingKeysWrongRecordsAndAnEndedRepositoryLeaveEmptyReferences)
{
    actions::InitializeAutomationDataRepository();
    actions::AutomationDataRepositoryRef repository = actions::GetAutomationDataRepository();
    repository->AddItem(actions::typeAutoObjectTrackMode, Make<actions::PrimitiveData>());
    // Nothing is stored under the first key, and the second holds a record of another kind. Both
    // lookups end in the same empty reference, so a caller cannot tell the two apart from it.
    auto const missing = QueryInterfaceRef<actions::ItemsList>(repository->GetItem(actions::typeClipArtsList));
    auto const wrongKind = QueryInterfaceRef<actions::ItemsList>(repository->GetItem(actions::typeAutoObjectTrackMode));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(wrongKind);
    // Using -> on an empty reference throws instead of following a null pointer.
    EXPECT_THROW(wrongKind->GetItems(), kelcore::classref::NullInterfaceException);
    repository->DeleteItem(actions::typeClipArtsList);  // nothing stored: nothing happens

    // The test's own reference is dropped first, so that it does not hold on to the repository
    // past its end.
    repository.Reset();
    actions::TerminateAutomationDataRepository();
    EXPECT_FALSE(actions::GetAutomationDataRepository());
    // The exception comes from -> on the empty reference, before GetItem could run.
    EXPECT_THROW(actions::GetAutomationDataRepository()->GetItem(actions::typeClipArtsList),
        kelcore::classref::NullInterfaceException);
}

// Carries no data: its arrival is the question, and the answer travels in the stored record.
struct QueryTrackMode : kelcore::messaging::TypedMessage<QueryTrackMode> {
    static constexpr char const* kTypeName = "entrytest.QueryTrackMode";
};

// A host handler: answers the mode query in the record stored under the key.
class TrackModeHandler : public kelcore::messaging::Listener {
public:
    void ListenToMessage(kelcore::messaging::Message const&) override
    {
        // The message itself is not examined, so any message on the station triggers this. Without
        // a record of the right kind under the key the reference is empty and nothing is written.
        auto const record = QueryInterfaceRef<actions::PrimitiveData>(
            actions::GetAutomationDataRepository()->GetItem(actions::typeAutoObjectTrackMode));
        if (record)
            record->SetBool(true);
    }
};

TEST(AutomationRecordTest, ARequestIsAnsweredInTheRecordBeforeTheTriggerReturns)
{
    char const* const station = "entrytest.Tracking";
    actions::InitializeAutomationDataRepository();
    struct Case {
        bool handled;
        bool expected;
    };
    // Without a listener the record keeps its initial false; with one it has to read true.
    for (Case const c : {Case {false, false}, Case {true, true}}) {
        TrackModeHandler handler;
        if (c.handled)
            kelcore::messaging::AddListener(station, &handler);
        InterfaceRef<actions::PrimitiveData> const query(new actions::PrimitiveData);
        // The repository takes a second reference while query keeps the first, which is how the
        // sender can read the answer without looking the record up again.
        actions::GetAutomationDataRepository()->AddItem(
            actions::typeAutoObjectTrackMode, actions::AutomationDataRef(query.Get()));
        kelcore::messaging::BroadcastMessage(station, QueryTrackMode());
        EXPECT_EQ(query->GetBool(), c.expected);
        actions::GetAutomationDataRepository()->DeleteItem(actions::typeAutoObjectTrackMode);
        // Back to the sender's reference alone: neither the handler nor the repository still holds
        // the record.
        EXPECT_EQ(query->GetRefCount(), 1u);
    }
    actions::TerminateAutomationDataRepository();
}

}  // namespace
}  // namespace entrytest
