/*
 * Implements the DVD interfaces over the state DVDAuthoring keeps for a sequence. A source or
 * layout tree works from its sequence's entry id and reads that state anew when asked, so it
 * reflects later edits. The usual path gets a source from a sequence, has a creator set the layout
 * flag, takes the layout tree, and applies a filled template spec. LayoutTreeOf gives nothing
 * until the flag is set and SetTemplateSpec refuses a null tree, so creating the layout comes
 * first.
 */
#include "discplan/DiscPlan.h"

#include <utility>

#include "app/DVDAuthoring.h"
#include "app/HostContent.h"
#include "base/HostLog.h"
#include "discplan/DVDCreator.h"
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/IProject.h"
#include "mk/ISequence.h"
#include "mk/views/ModelView.h"
#include "mk/views/Views.h"
#include "model/HostModel.h"

namespace {

using host::DVDAuthoring;
using host::model::EntryId;

bool IsKnownTemplate(kelcore::UTF16String const& name)
{
    for (kelcore::UTF16String const& known : host::HostContent::DVDTemplates())
        if (known == name)
            return true;
    return false;
}

// A spec belongs to no sequence, so it is built with kNoEntry; its texts stay empty and its mode 0
// until InitializeSpec fills them.
class TemplateSpec : public host::views::CountedView<DiscPlan::IDVDTemplateSpec> {
public:
    TemplateSpec() : CountedView(host::model::kNoEntry) {}

    void InitializeSpec(
        kelcore::UTF16String name, kelcore::UTF16String category, DiscPlan::DVDCreationMode mode, std::int32_t) override
    {
        // Logged before the moves below, which may leave the parameters without their texts.
        host::HostLog::Instance().Record("DiscPlan::IDVDTemplateSpec::InitializeSpec",
            {kelcore::utility::UTF16toStdString(name), kelcore::utility::UTF16toStdString(category),
                std::to_string(mode)});
        mName = std::move(name);
        mCategory = std::move(category);
        mMode = mode;
    }
    kelcore::UTF16String GetName() const override { return mName; }
    kelcore::UTF16String GetCategory() const override { return mCategory; }
    DiscPlan::DVDCreationMode GetMode() const { return mMode; }

private:
    kelcore::UTF16String mName;
    kelcore::UTF16String mCategory;
    DiscPlan::DVDCreationMode mMode = 0;
};

class DVDSource : public host::views::CountedView<DiscPlan::IDVDSource> {
public:
    using CountedView::CountedView;

    // The layout is tested before the template, so a template name without a layout still reports
    // kDVDSourceStatus_NoLayout.
    std::int32_t GetSourceStatus() const override
    {
        host::SequenceDVD const* const dvd = DVDAuthoring::DVDOf(Entry());
        if (!dvd || !dvd->hasLayout)
            return DiscPlan::kDVDSourceStatus_NoLayout;
        return IsKnownTemplate(dvd->templateName) ? DiscPlan::kDVDSourceStatus_OK
                                                  : DiscPlan::kDVDSourceStatus_UnknownTemplate;
    }
};

class LayoutTree : public host::views::CountedView<MK::IDVDLayoutTree> {
public:
    using CountedView::CountedView;

    kelcore::UTF16String GetTemplateName() const override
    {
        host::SequenceDVD const* const dvd = DVDAuthoring::DVDOf(Entry());
        return dvd ? dvd->templateName : kelcore::UTF16String();
    }
};

class Creator : public host::views::CountedView<DVD::IDVDCreator> {
public:
    Creator() : CountedView(host::model::kNoEntry) {}

    std::int32_t CreateDVDLayout(DiscPlan::IDVDSourceRef source, MK::IProjectRef project) override
    {
        EntryId const sequence = host::views::EntryOf(source);
        host::HostLog::Instance().Record("DVD::IDVDCreator::CreateDVDLayout");
        if (sequence == host::model::kNoEntry || project.IsNull())
            return DiscPlan::kDVDSourceStatus_NoLayout;
        if (!DVDAuthoring::DVDOf(sequence))
            return DiscPlan::kDVDSourceStatus_NoLayout;
        // The exchange sets the flag and yields its old value, so the callback returns true only
        // when the layout is new: false before gives true, true before gives false. A repeated
        // call still answers OK.
        DVDAuthoring::EditDVD(sequence, [](host::SequenceDVD& dvd) { return !std::exchange(dvd.hasLayout, true); });
        return DiscPlan::kDVDSourceStatus_OK;
    }
};

}  // namespace

namespace DiscPlan {

DVDCreationMode DiscPlanUtility::GetDVDCreationMode(MK::IProjectRef project)
{
    return project.IsNull() ? 0 : DVDAuthoring::CreationMode();
}

IDVDSourceRef GetDVDSourceFromSequence(MK::ISequenceRef sequence)
{
    EntryId const entry = host::views::EntryOf(sequence);
    // The id is looked up in the model as well, since a reference can outlive the sequence it
    // names.
    if (!host::model::HostModel::Instance().FindSequence(entry))
        return {};
    return IDVDSourceRef(new DVDSource(entry));
}

}  // namespace DiscPlan

namespace DVD {

std::int32_t Utility::SetTemplateSpec(
    DiscPlan::IDVDSourceRef source, DiscPlan::IDVDTemplateSpecRef templateChoice, MK::IDVDLayoutTreeRef tree)
{
    EntryId const sequence = host::views::EntryOf(source);
    // The tree must belong to the source's sequence; passing one sequence's tree with another's
    // source changes nothing. These tests also have to precede the log line, which reads the
    // template.
    if (sequence == host::model::kNoEntry || templateChoice.IsNull() || tree.IsNull() || host::views::EntryOf(tree) != sequence)
        return DiscPlan::kDVDSourceStatus_NoLayout;
    host::HostLog::Instance().Record("DVD::Utility::SetTemplateSpec",
        {kelcore::utility::UTF16toStdString(templateChoice->GetName()), kelcore::utility::UTF16toStdString(templateChoice->GetCategory())});
    if (!DVDAuthoring::DVDOf(sequence))
        return DiscPlan::kDVDSourceStatus_NoLayout;
    // GetMode is not part of the interface, so the mode is copied only when the object is a
    // TemplateSpec as defined above. Another implementation sets the name and category and leaves
    // creationMode as it was.
    TemplateSpec const* const filled = dynamic_cast<TemplateSpec const*>(templateChoice.Get());
    DVDAuthoring::EditDVD(sequence, [&](host::SequenceDVD& dvd) {
        dvd.templateName = templateChoice->GetName();
        dvd.templateCategory = templateChoice->GetCategory();
        if (filled)
            dvd.creationMode = filled->GetMode();
        return true;
    });
    return DiscPlan::kDVDSourceStatus_OK;
}

}  // namespace DVD

namespace host {

MK::IDVDLayoutTreeRef DVDAuthoring::LayoutTreeOf(model::EntryId sequence)
{
    SequenceDVD const* const dvd = DVDOf(sequence);
    if (!dvd || !dvd->hasLayout)
        return {};
    return MK::IDVDLayoutTreeRef(new LayoutTree(sequence));
}

void RegisterDVDClasses()
{
    // Each class id is paired with a factory that makes a new object; UnregisterDVDClasses takes
    // the same two ids out in reverse order.
    kelcore::classref::RegisterClass(DiscPlan::kDVDTemplateSpecClassID, [] { return new TemplateSpec; });
    kelcore::classref::RegisterClass(DVD::kDVDCreatorClassID, [] { return new Creator; });
}

void UnregisterDVDClasses()
{
    kelcore::classref::UnregisterClass(DVD::kDVDCreatorClassID);
    kelcore::classref::UnregisterClass(DiscPlan::kDVDTemplateSpecClassID);
}

}  // namespace host
