// The project's content-analysis members: analysis jobs over master clips, the analysis
// filters and their tags.
#include <boost/make_shared.hpp>

#include "DOM/project/MasterClipObject.h"
#include "DOM/project/ProjectObject.h"
#include "DOM/project/PeerRunning.h"
#include "lt/AutoEdit.h"
#include "lt/ContentAnalysis.h"
#include "tvn/Application.h"
#include "vz/VZPluginManager.h"

namespace KVR::DOM {

namespace {

char16_t const kNotValidArgumentsText[] = u"Not Valid Arguments";
char const kJobName[] = "ContentAnalysisDialogHeadless";

std::vector<VZ::IVZFilterModuleRef> AllFilters()
{
    std::vector<VZ::IVZFilterModuleRef> filters;
    VZ::GetVZPluginManager()->GetFilterModules(filters);
    return filters;
}

// Returns the first filter whose name equals the given one, or a null reference when none does,
// which both callers test for.
VZ::IVZFilterModuleRef FirstNamed(std::vector<VZ::IVZFilterModuleRef> const& filters, UTF16String const& name)
{
    for (VZ::IVZFilterModuleRef const& filter : filters)
        if (filter->GetName() == name)
            return filter;
    return {};
}

}  // namespace

// Only catalogued master clips count; other objects in the array are skipped.
ObjectPtr ProjectObject::RunAutoAnalyzer(std::vector<ObjectPtr> const& clips, std::vector<UTF16String> const& filters)
{
    auto const mediaIds = boost::make_shared<std::vector<int>>();
    for (ObjectPtr const& clip : clips) {
        // The cast gives null for an empty entry as well as for an object of another class.
        auto const* const masterClip = dynamic_cast<MasterClipObject const*>(clip.get());
        if (!masterClip)
            continue;
        std::uint32_t const id = LT::AutoEdit::GetVCWMediaIdForMasterClip(masterClip->GetBaseObject());
        if (id != LT::AutoEdit::kUncataloguedMediaId)
            mediaIds->push_back(static_cast<int>(id));
    }
    // Without a usable clip no job is made. An empty choice of filters does not stop the job.
    if (mediaIds->empty())
        return KeepResult(false, kNotValidArgumentsText);
    std::vector<VZ::IVZFilterModuleRef> const installed = AllFilters();
    std::vector<VZ::IVZFilterModuleRef> chosen;
    // Empty names and names of no installed filter drop out without an error, and the rest keep
    // the order of the request: with A and B installed, the names B, X, A choose B and then A.
    for (UTF16String const& name : filters)
        if (!name.empty())
            if (VZ::IVZFilterModuleRef const filter = FirstNamed(installed, name))
                chosen.push_back(filter);
    LT::ContentAnalysisDialogHeadless job(
        kJobName, TVN::Application::Instance(), mediaIds, chosen, false, false, false, false, true);
    // Only kRunFailed counts as a failure; whatever else Run returns is reported as done.
    bool const done = job.Run() != LT::ContentAnalysisDialogHeadless::kRunFailed;
    if (!done)
        job.DoCloseHandlingIfPending();
    // The text is empty after a failed run too, so the caller has to go by the status.
    return KeepResult(done, u"");
}

std::vector<UTF16String> ProjectObject::GetEnabledAAFilters() const
{
    std::vector<UTF16String> names;
    LT::MVR::GetMVREnabledFilterNames(names);
    return names;
}

// Flattens the filter's tag groups into one list of texts, group after group, so the borders
// between groups are lost. A name that matches no installed filter gives an empty list.
std::vector<UTF16String> ProjectObject::GetTagsForFilter(UTF16String const& name) const
{
    std::vector<UTF16String> tags;
    VZ::IVZFilterModuleRef const filter = FirstNamed(AllFilters(), name);
    if (!filter)
        return tags;
    boost::shared_ptr<VZ::IVZFilterModule::TagGroups const> const groups = filter->GetTagGroups();
    for (auto const& group : *groups)
        for (VZ::IVZFilterModule::TagEntry const& entry : group)
            tags.push_back(filter->GetTagText(entry.id));
    return tags;
}

bool ProjectObject::IsAARunning()
{
    return IsAnalysisAppRunning();
}

}  // namespace KVR::DOM
