#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>

#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>

#include "VlCore/Array.h"
#include "VlCore/Variant.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/RefCountedObject.h"

namespace KVR::Engine {

class ScriptObject;

// One script-visible member of a KOD object: a method or a read-only property, its name and
// the function that converts the arguments, calls the member and converts its result. Either
// the function is bound to one object, or the item is shared by the objects of a class and its
// function takes the object it runs on.
class ScriptItem : public kelcore::utility::RefCountedObject {
public:
    using Function = boost::function<void(VlCore::Array const*, VlCore::Variant*)>;
    using SharedFunction = void (*)(void const* binding, ScriptObject& object, VlCore::Array const*, VlCore::Variant*);
    using Ptr = boost::intrusive_ptr<ScriptItem>;

    // The low bits are the scripting core's member kinds; kEngineItem marks members of this engine.
    static constexpr std::uint32_t kEngineItem = 0x10000;
    static constexpr std::uint32_t kMethod = 0x10005;
    static constexpr std::uint32_t kReadOnlyProperty = 0x10001;

    ScriptItem();
    ~ScriptItem() override;
    ScriptItem(ScriptItem const&) = delete;
    ScriptItem& operator=(ScriptItem const&) = delete;

    Ptr SetName(kelcore::UTF16String const& name);
    kelcore::UTF16String GetName() const { return mName; }
    kelcore::UTF16String const& Name() const { return mName; }
    void SetAsMethod() { mProperties = kMethod; }
    void SetAsReadOnlyProperty() { mProperties = kReadOnlyProperty; }
    std::uint32_t GetProperties() const { return mProperties; }

    void SetFunction(Function function) { mFunction = std::move(function); }
    // Runs the member on the object (a bound item's own object); an empty function throws
    // boost::bad_function_call.
    void Invoke(ScriptObject& object, VlCore::Array const* arguments, VlCore::Variant* result) const
    {
        if (mShared)
            mShared(mBinding, object, arguments, result);
        else
            mFunction(arguments, result);
    }
    bool IsShared() const { return mShared != nullptr; }

    // The name of parameter `position` (from 0) as its row gives it; null when it has none.
    char16_t const* ParameterName(unsigned position) const
    {
        return position < mParameterCount ? mParameterNames[position] : nullptr;
    }

    // An item for the objects of a class: the function gets the binding (which outlives the item)
    // and the object; the parameter names, when given, outlive it too.
    static Ptr ConstructShared(kelcore::UTF16String const& name, std::uint32_t kind, SharedFunction function,
        void const* binding, char16_t const* const* parameterNames = nullptr, std::size_t parameterCount = 0);

    // A method: parameter i comes from argument i through converter i (all converted before the
    // member runs); arguments beyond the parameters are ignored. The object is not counted.
    template <class Out, class Member, class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, Out out, Member member, Object* object);
    template <class V1, class Out, class Member, class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, Out out, Member member, Object* object);
    template <class V1, class V2, class Out, class Member, class Object>
    static Ptr ConstructMethod(
        kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, Out out, Member member, Object* object);
    template <class V1, class V2, class V3, class Out, class Member, class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, Out out,
        Member member, Object* object);
    template <class V1, class V2, class V3, class V4, class Out, class Member, class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, V4 const& v4,
        Out out, Member member, Object* object);
    template <class V1, class V2, class V3, class V4, class V5, class Out, class Member, class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, V4 const& v4,
        V5 const& v5, Out out, Member member, Object* object);
    template <class V1, class V2, class V3, class V4, class V5, class V6, class Out, class Member, class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, V4 const& v4,
        V5 const& v5, V6 const& v6, Out out, Member member, Object* object);
    template <class V1, class V2, class V3, class V4, class V5, class V6, class V7, class Out, class Member,
        class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, V4 const& v4,
        V5 const& v5, V6 const& v6, V7 const& v7, Out out, Member member, Object* object);
    template <class V1, class V2, class V3, class V4, class V5, class V6, class V7, class V8, class Out, class Member,
        class Object>
    static Ptr ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, V4 const& v4,
        V5 const& v5, V6 const& v6, V7 const& v7, V8 const& v8, Out out, Member member, Object* object);

    // A read-only property: the const getter without parameters; the arguments are not looked at.
    template <class Out, class Getter, class Object>
    static Ptr ConstructReadOnlyProperty(kelcore::UTF16String const& name, Out out, Getter getter, Object* object);

    // The property of a named child: the getter is called with the item's name.
    using ChildGetter = boost::intrusive_ptr<ScriptObject> (ScriptObject::*)(kelcore::UTF16String const&) const;
    using ObjectOut = VlCore::Variant* (*)(boost::intrusive_ptr<ScriptObject> const&, VlCore::Variant*);
    static Ptr ConstructObjectProperty(
        kelcore::UTF16String const& name, ObjectOut out, ChildGetter getter, ScriptObject* object);

private:
    template <class Out, class Member, class Object, class... Converters>
    static Ptr MakeMethod(
        kelcore::UTF16String const& name, Out out, Member member, Object* object, Converters const&... converters);
    static Ptr Make(kelcore::UTF16String const& name, std::uint32_t kind, Function function);

    Function mFunction;
    kelcore::UTF16String mName;
    std::uint32_t mProperties;
    SharedFunction mShared = nullptr;
    void const* mBinding = nullptr;
    char16_t const* const* mParameterNames = nullptr;
    std::size_t mParameterCount = 0;
};

namespace detail {

// The callable of a method item.
template <class Out, class Member, class Object, class... Converters>
class MethodBinding {
public:
    MethodBinding(Out out, Member member, Object* object, Converters const&... converters)
        : mConverters(converters...), mOut(out), mMember(member), mObject(object)
    {
    }

    void operator()(VlCore::Array const* arguments, VlCore::Variant* result) const
    {
        Run(arguments, result, std::index_sequence_for<Converters...> {});
    }

private:
    template <std::size_t... I>
    void Run(VlCore::Array const* arguments, VlCore::Variant* result, std::index_sequence<I...>) const
    {
        // Braced initialisation converts the arguments in order, and all of them before the call.
        std::tuple<typename Converters::Held...> values {std::get<I>(mConverters)(unsigned(I), arguments)...};
        (void)values;
        (void)arguments;
        mOut(std::invoke(mMember, mObject, std::move(std::get<I>(values))...), result);
    }

    std::tuple<Converters...> mConverters;
    Out mOut;
    Member mMember;
    Object* mObject;
};

template <class Out, class Getter, class Object>
class PropertyBinding {
public:
    PropertyBinding(Out out, Getter getter, Object* object) : mOut(out), mGetter(getter), mObject(object) {}

    void operator()(VlCore::Array const*, VlCore::Variant* result) const
    {
        mOut(std::invoke(mGetter, mObject), result);
    }

private:
    Out mOut;
    Getter mGetter;
    Object* mObject;
};

}  // namespace detail

template <class Out, class Member, class Object, class... Converters>
ScriptItem::Ptr ScriptItem::MakeMethod(
    kelcore::UTF16String const& name, Out out, Member member, Object* object, Converters const&... converters)
{
    return Make(
        name, kMethod, detail::MethodBinding<Out, Member, Object, Converters...>(out, member, object, converters...));
}

template <class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(kelcore::UTF16String const& name, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object);
}

template <class V1, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(
    kelcore::UTF16String const& name, V1 const& v1, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1);
}

template <class V1, class V2, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(
    kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2);
}

template <class V1, class V2, class V3, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(
    kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2, v3);
}

template <class V1, class V2, class V3, class V4, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3,
    V4 const& v4, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2, v3, v4);
}

template <class V1, class V2, class V3, class V4, class V5, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3,
    V4 const& v4, V5 const& v5, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2, v3, v4, v5);
}

template <class V1, class V2, class V3, class V4, class V5, class V6, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3,
    V4 const& v4, V5 const& v5, V6 const& v6, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2, v3, v4, v5, v6);
}

template <class V1, class V2, class V3, class V4, class V5, class V6, class V7, class Out, class Member, class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3,
    V4 const& v4, V5 const& v5, V6 const& v6, V7 const& v7, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2, v3, v4, v5, v6, v7);
}

template <class V1, class V2, class V3, class V4, class V5, class V6, class V7, class V8, class Out, class Member,
    class Object>
ScriptItem::Ptr ScriptItem::ConstructMethod(kelcore::UTF16String const& name, V1 const& v1, V2 const& v2, V3 const& v3,
    V4 const& v4, V5 const& v5, V6 const& v6, V7 const& v7, V8 const& v8, Out out, Member member, Object* object)
{
    return MakeMethod(name, out, member, object, v1, v2, v3, v4, v5, v6, v7, v8);
}

template <class Out, class Getter, class Object>
ScriptItem::Ptr ScriptItem::ConstructReadOnlyProperty(
    kelcore::UTF16String const& name, Out out, Getter getter, Object* object)
{
    return Make(name, kReadOnlyProperty, detail::PropertyBinding<Out, Getter, Object>(out, getter, object));
}

}  // namespace KVR::Engine
