// The undoable edits of a typed parameter wrapper: switching between a static value and keyframes,
// and setting a value at a time, each one named step of the host's undo history.
#include "kelcore/classref/ClassRegistry.h"
#include "kelcore/config/Localizer.h"
#include "lt/ActionExecution.h"
#include "lt/ComponentParam.h"
#include "lt/NotifyFilter.h"
#include "mk/IComponentParam.h"
#include "mk/IComponentParamEditor.h"
#include "mk/ICompoundAction.h"
#include "mk/IExecutor.h"
#include "mk/ISequence.h"
#include "mk/KeyframeUtils.h"
#include "nf/Keyframe.h"

namespace LT {

kelcore::UTF16String const kAction_SetComponentParamValue = u"LT.ComponentParam.SetValue";
kelcore::UTF16String const kAction_SetComponentParamTimeVarying = u"LT.ComponentParam.SetTimeVarying";

namespace {

using kelcore::classref::QueryInterfaceRef;
using kelmediatypes::TickTime;

char const kEditParameterName[] = "$$$/Lintora/LTEditParameterActionName=Edit Parameter";
char const kSetTimeVaryingName[] = "$$$/Lintora/LTSetParamTimeVaryingActionName=Set Parameter Time Varying";
char const kClearTimeVaryingName[] = "$$$/Lintora/LTClearParamTimeVaryingActionName=Clear Parameter Time Varying";

kelcore::UTF16String Localized(char const* key)
{
    return kelcore::config::Localizer::Get()->Translate(key);
}

MK::ICompoundActionRef NewCompound()
{
    return kelcore::classref::CreateClassInstanceRef<MK::ICompoundAction>(MK::kCompoundActionClassID);
}

MK::IActionRef AsAction(MK::ICompoundActionRef const& compound)
{
    return QueryInterfaceRef<MK::IAction>(compound);
}

// A record of the value type at the time, interpolation fields zero.
template <class T>
NF::Keyframe<T> RecordAt(TickTime time)
{
    NF::Keyframe<T> record;
    record.mTime = time;
    return record;
}

}  // namespace

template <class T>
MK::IActionRef ComponentParam<T>::CreateSetValueAction(TickTime const& time, T value)
{
    MK::IComponentParamEditorRef const editor = QueryInterfaceRef<MK::IComponentParamEditor>(Param());
    MK::ICompoundActionRef const compound = NewCompound();
    NF::Keyframe<T> record = RecordAt<T>(time);
    record.mValue = value;
    if (!Param()->IsTimeVarying()) {
        compound->AddAction(editor->CreateSetStaticValueAction(record, false));
        return AsAction(compound);
    }
    if (Param()->HasKeyframeAt(time)) {
        // The keyframe near the time takes the value, keeping its own time and interpolation.
        TickTime near = time;
        Param()->FindKeyframeNear(near, MK::kMinKeyframeDistance, near);
        compound->AddAction(editor->CreateRemoveKeyframeAction(near));
        Param()->GetKeyframe(near, record);
        record.mValue = value;
    } else {
        MK::KeyframeUtils::InitializeKeyframeTemporalInterpolationMode(Param(), record);
    }
    compound->AddAction(editor->CreateAddKeyframeAction(record));
    return AsAction(compound);
}

// The new value is applied outside the undo history while the notifier sees it (it may add
// dependent changes to the edit), then the parameter goes back to exactly what it was, keyframes
// included, and the edit runs as one undo step from there: undoing it gives back the old state.
// Going back through a set-value action of the old value instead would leave a keyframe where
// there was none, and the old value at a neighbouring keyframe's time.
template <class T>
void ComponentParam<T>::SetValue(TickTime const& time, T value)
{
    MK::ICompoundActionRef compound = NewCompound();
    MK::IComponentParamEditorRef const editor = QueryInterfaceRef<MK::IComponentParamEditor>(Param());
    MK::IActionRef const restore = editor->CreateRestoreStateAction();
    MK::IActionRef const change = CreateSetValueAction(time, value);
    MK::IExecutorRef const executor = QueryInterfaceRef<MK::IExecutor>(Sequence());
    ExecuteActionWithoutUndo(executor, change, false);
    NotifyFilter notifier;
    try {
        compound->AddAction(change);
        notifier.ChangedParam(time, Component(), Param(), compound);
    } catch (...) {
        ExecuteActionWithoutUndo(executor, restore, false);
        throw;
    }
    ExecuteActionWithoutUndo(executor, restore, false);
    ExecuteAction(AsAction(compound), kAction_SetComponentParamValue, Localized(kEditParameterName));
    notifier.UpdateParamsUI(time, Component());
}

template <class T>
void ComponentParam<T>::SetTimeVarying(bool timeVarying, TickTime const& time)
{
    MK::ICompoundActionRef const compound = NewCompound();
    MK::IComponentParamEditorRef const editor = QueryInterfaceRef<MK::IComponentParamEditor>(Param());
    compound->AddAction(editor->CreateSetTimeVaryingAction(timeVarying));
    NF::Keyframe<T> record = RecordAt<T>(kelmediatypes::kTime_Zero);
    Param()->GetValueAt(time, 0, record);
    if (timeVarying) {
        record.mInterpWord1 = 0;
        record.mInterpWord2 = 0;
        compound->AddAction(editor->CreateInitialKeyframeAction(record, false));
    } else {
        compound->AddAction(editor->CreateSetStaticValueAction(record, false));
    }
    if (compound->IsEmpty())
        return;
    ExecuteAction(AsAction(compound), kAction_SetComponentParamTimeVarying,
        Localized(timeVarying ? kSetTimeVaryingName : kClearTimeVaryingName));
}

template class ComponentParam<bool>;
template class ComponentParam<int>;
template class ComponentParam<unsigned int>;
template class ComponentParam<float>;
template class ComponentParam<double>;
template void ComponentParam<unsigned long long>::SetTimeVarying(bool, TickTime const&);

}  // namespace LT
