/*
 * Registers the script members of one component and answers those that need no value text: its
 * name, id, parameter names and its removal from the chain. The object starts empty and is filled
 * through its setters; the name, the id and the parameter list go straight to the component, so
 * SetComponent has to come before them. The parameter lookups at the end serve the members that
 * read and write values, which also need the sequence.
 */
#include "DOM/component/ComponentObject.h"

#include "DOM/MemberRows.h"
#include "kelcore/classref/NullInterfaceException.h"
#include "lt/ComponentChainActions.h"
#include "mk/IComponent.h"
#include "mk/IComponentChain.h"
#include "mk/IComponentParam.h"
#include "mk/ISequence.h"

namespace KVR::DOM {

namespace {

// The values given to Method stand in for omitted arguments by position: getParamValue with only a
// name reads at 0.0 seconds, and setParamValue must get name and value, while setKeyframe falls
// back to true.
MemberRow<ComponentObject> const kRows[] = {
    {u"name", Property<&ComponentObject::GetName>()},
    {u"id", Property<&ComponentObject::GetID>()},
    {u"getParamList", Method<&ComponentObject::GetParamList>()},
    {u"remove", Method<&ComponentObject::Remove>()},
    {u"getParamValue", Method<&ComponentObject::GetParamValue>(Required, 0.0), Parameters(u"name", u"time")},
    {u"getParamKeyframes", Method<&ComponentObject::GetParamKeyframes>(), Parameters(u"name")},
    {u"setParamValue", Method<&ComponentObject::SetParamValue>(Required, 0.0, Required, true),
        Parameters(u"name", u"time", u"value", u"setKeyframe")},
};

}  // namespace

ComponentObject::ComponentObject()
{
    RegisterRows(*this, kRows);
}

ComponentObject::~ComponentObject()
{
    mParentSequence.Reset();
    mParentChain.Reset();
    mComponent.Reset();
}

void ComponentObject::SetComponent(MK::IComponentRef const& component)
{
    mComponent = component;
}

void ComponentObject::SetParentSequence(MK::ISequenceRef const& sequence)
{
    mParentSequence = sequence;
}

void ComponentObject::SetParentChain(MK::IComponentChainRef const& chain)
{
    mParentChain = chain;
}

UTF16String ComponentObject::GetName() const
{
    return mComponent->GetDisplayName();
}

unsigned int ComponentObject::GetID() const
{
    return mComponent->GetID();
}

std::vector<UTF16String> ComponentObject::GetParamList() const
{
    MK::ComponentParamList params;
    mComponent->GetParams(params);
    std::vector<UTF16String> names;
    names.reserve(params.size());
    for (MK::IComponentParamRef const& param : params)
        names.push_back(param->GetName());
    return names;
}

// Only a component that knows its chain and sequence can be taken out of the chain; the host's
// answer says whether it was.
bool ComponentObject::Remove()
{
    if (!mComponent || !mParentChain || !mParentSequence)
        return false;
    return LT::ComponentChainActions::RemoveFilter(
        MK::ISequenceRef(mParentSequence), MK::IComponentChainRef(mParentChain), MK::IComponentRef(mComponent));
}

MK::IComponentParamRef ComponentObject::GetParamByName(MK::IComponentRef const& component, UTF16String const& name)
{
    MK::ComponentParamList params;
    component->GetParams(params);
    // No match is not an error at this point: SetParamValue turns the empty result into false,
    // while ParameterToRead throws.
    for (MK::IComponentParamRef const& param : params)
        if (param->GetName() == name)
            return param;
    return {};
}

MK::IComponentParamRef ComponentObject::ParameterToRead(UTF16String const& name) const
{
    // Tested before the lookup because the typed wrappers that read values are created with the
    // sequence.
    if (!mParentSequence)
        throw kelcore::classref::NullInterfaceException();
    MK::IComponentParamRef param = GetParamByName(mComponent, name);
    if (!param)
        throw kelcore::classref::NullInterfaceException();
    return param;
}

}  // namespace KVR::DOM
