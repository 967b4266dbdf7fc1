/*
 * Lets a script read and adjust a section that smart trim proposes, pairing the host's section
 * with the track item it lies on. Reason and selection are read from the section at each call,
 * while the start and end come from two cached time objects. Changes go through the smart trim
 * manager, which is looked up anew for each call. The two time setters then rebuild the cached
 * times, so the script sees what the host made of the request.
 */
#include "DOM/timeline/SmartTrimSectionObject.h"

#include "DOM/MemberRows.h"
#include "DOM/ScriptSeconds.h"
#include "mk/ITrackItem.h"

namespace KVR::DOM {

namespace {

using LT::SmartTrim::ISmartTrimManager;

MemberRow<SmartTrimSectionObject> const kRows[] = {
    {u"startTime", Property<&SmartTrimSectionObject::GetStartTime>()},
    {u"endTime", Property<&SmartTrimSectionObject::GetEndTime>()},
    {u"reason", Property<&SmartTrimSectionObject::GetReasonString>()},
    {u"setStartTime", Method<&SmartTrimSectionObject::SetStartTime>(), Parameters(u"seconds")},
    {u"setEndTime", Method<&SmartTrimSectionObject::SetEndTime>(), Parameters(u"seconds")},
    {u"keep", Method<&SmartTrimSectionObject::Keep>()},
    {u"select", Method<&SmartTrimSectionObject::Select>()},
    {u"deselect", Method<&SmartTrimSectionObject::Deselect>()},
    {u"isSelected", Method<&SmartTrimSectionObject::IsSelected>()},
};

// What select and deselect answer, whatever the manager did.
constexpr bool kSelectionAnswer = false;

// The manager of this call; the null-interface exception when there is none.
kelcore::classref::InterfaceRef<ISmartTrimManager> Manager()
{
    kelcore::classref::InterfaceRef<ISmartTrimManager> manager = LT::SmartTrim::GetSmartTrimManagerInstance();
    if (!manager)
        throw kelcore::classref::NullInterfaceException();
    return manager;
}

boost::intrusive_ptr<TimeObject> TimeAt(kelmediatypes::TickTime const& ticks)
{
    boost::intrusive_ptr<TimeObject> time(new TimeObject);
    time->SetTickTime(ticks);
    return time;
}

}  // namespace

SmartTrimSectionObject::SmartTrimSectionObject(
    MK::ITrackItemRef const& trackItem, LT::SmartTrim::TrimmableSectionRef const& section)
    : mSection(section), mTrackItem(trackItem)
{
    RegisterRows(*this, kRows);
    // The section must not be null, since its times are read here. Until this has run, the start
    // and end properties would hand out null.
    RefreshTime();
}

SmartTrimSectionObject::~SmartTrimSectionObject()
{
    // Left to the destructor, the members would go in reverse order of declaration, host
    // references first. These resets release the two times ahead of them.
    mEndTime.reset();
    mStartTime.reset();
}

void SmartTrimSectionObject::RefreshTime()
{
    kelmediatypes::TickTime start(0);
    kelmediatypes::TickTime end(0);
    mSection->GetSectionsStartEnd(start, end);
    // New objects take the place of the old ones, so a time object the script already holds keeps
    // its earlier value and does not follow the section.
    mStartTime = TimeAt(start);
    mEndTime = TimeAt(end);
}

UTF16String SmartTrimSectionObject::GetReasonString() const
{
    UTF16String code;
    UTF16String reason;
    // The host fills in a code and a text; the code is dropped and the script gets the text.
    mSection->GetTrimmableReason(code, reason);
    return reason;
}

// Seconds that give no tick count fail before the host is asked.
bool SmartTrimSectionObject::SetStartTime(double seconds)
{
    kelmediatypes::TickTime const ticks = TicksFromScriptSeconds(seconds);
    Manager()->SetSectionStart(mTrackItem, mSection, ticks);
    RefreshTime();
    return true;
}

bool SmartTrimSectionObject::SetEndTime(double seconds)
{
    kelmediatypes::TickTime const ticks = TicksFromScriptSeconds(seconds);
    Manager()->SetSectionEnd(mTrackItem, mSection, ticks);
    RefreshTime();
    return true;
}

bool SmartTrimSectionObject::Keep()
{
    // Unlike the time setters, this leaves the cached times as they were. With no manager it
    // throws and does not answer false.
    Manager()->KeepSection(mTrackItem, mSection);
    return true;
}

bool SmartTrimSectionObject::Select()
{
    Manager()->SetSectionSelected(mTrackItem, mSection, true);
    // The script can't tell success from this answer; isSelected asks the section itself.
    return kSelectionAnswer;
}

bool SmartTrimSectionObject::Deselect()
{
    Manager()->SetSectionSelected(mTrackItem, mSection, false);
    return kSelectionAnswer;
}

bool SmartTrimSectionObject::IsSelected()
{
    return mSection->IsSectionSelected();
}

}  // namespace KVR::DOM
