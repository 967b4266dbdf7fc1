#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "MemberDescription.h"
#include "ScriptItem.h"
#include "ScriptObject.h"
#include "VlCore/Array.h"
#include "VlCore/Variant.h"
#include "ValidateIn.h"
#include "ValidateOut.h"
#include "kelcore/UTF16String.h"

// Binders of member rows: they read the converters of a script item off the member function's
// declared parameter and result types, so that a row cannot convert differently from what the
// member takes and returns. The object model's MemberRows.h says how rows are written.
namespace KVR::Engine {

// Stands for a parameter without default among the defaults of a method row.
struct RequiredArgument {};
inline constexpr RequiredArgument Required {};

namespace binders {

template <class T>
using Value = std::remove_cv_t<std::remove_reference_t<T>>;

template <class Member>
struct MemberTraits;

template <class R, class C, class... P>
struct MemberTraits<R (C::*)(P...)> {
    using Class = C;
    using DeclaredResult = R;
    using Result = Value<R>;
    using Parameters = std::tuple<Value<P>...>;
    static constexpr std::size_t kArity = sizeof...(P);
};
template <class R, class C, class... P>
struct MemberTraits<R (C::*)(P...) const> : MemberTraits<R (C::*)(P...)> {
};
template <class R, class C, class... P>
struct MemberTraits<R (C::*)(P...) noexcept> : MemberTraits<R (C::*)(P...)> {
};
template <class R, class C, class... P>
struct MemberTraits<R (C::*)(P...) const noexcept> : MemberTraits<R (C::*)(P...)> {
};

template <class T, class List>
inline constexpr bool kInList = false;
template <class T, class... Types>
inline constexpr bool kInList<T, std::tuple<Types...>> = (std::is_same_v<T, Types> || ...);

// The type of the value a result converter writes (its first parameter).
template <class Converter>
struct ConvertedResult;
template <class R, class V, class... P>
struct ConvertedResult<R (*)(V, P...)> {
    using Type = Value<V>;
};

// No converter named on the row: the member's result type picks it.
inline constexpr std::nullptr_t kDeclaredResult = nullptr;

// The most parameters a method row binds, as the binding engine's method items (0 to 8).
constexpr std::size_t kMostParameters = 8;

template <class V, class D>
inline constexpr bool kDefaultFits
    = std::is_same_v<V, D> || (std::is_same_v<V, kelcore::UTF16String> && std::is_same_v<D, char16_t const*>);

template <class V, class D>
ValidateIn<V> ArgumentConverter(D const& given)
{
    static_assert(kInList<V, ArgumentTypes>, "no argument converter reads this parameter type");
    if constexpr (std::is_same_v<D, RequiredArgument>) {
        return ValidateIn<V>();
    } else {
        static_assert(!std::is_same_v<V, ScriptObject*> && !std::is_same_v<V, boost::intrusive_ptr<ScriptObject>>,
            "object arguments have no default");
        static_assert(kDefaultFits<V, D>, "the default is not of the parameter's type");
        return ValidateIn<V>(V(given));
    }
}

template <class R, auto out, class Declared = R>
constexpr auto ResultConverter()
{
    if constexpr (std::is_same_v<decltype(out), std::nullptr_t> && std::is_same_v<Declared, kelcore::UTF16String>) {
        return &ValidateOutText;  // a text returned by value is taken over, not copied
    } else if constexpr (std::is_same_v<decltype(out), std::nullptr_t>) {
        static_assert(kInList<R, ResultTypes>, "no result converter writes this result type");
        return &ValidateOut<R>;
    } else {
        static_assert(std::is_same_v<typename ConvertedResult<decltype(out)>::Type, R>,
            "the converter named on the row writes another type than the member returns");
        return out;
    }
}

// A method: one argument converter per parameter, in order; `defaults` gives the defaults of the
// first parameters (Required where one has none), and the parameters after them are required.
// Run converts every argument before the member runs, then writes its result.
template <auto member, auto out, class... Defaults>
class MethodBinder {
public:
    using Traits = MemberTraits<decltype(member)>;
    using Class = typename Traits::Class;
    static constexpr std::uint32_t kKind = ScriptItem::kMethod;
    static constexpr std::size_t kArity = Traits::kArity;
    static_assert(sizeof...(Defaults) <= Traits::kArity, "more defaults than parameters");
    static_assert(Traits::kArity <= kMostParameters, "too many parameters for a method item");

    explicit MethodBinder(Defaults... defaults)
        : mConverters(MakeConverters(
            std::tuple<Defaults...>(std::move(defaults)...), std::make_index_sequence<Traits::kArity> {}))
    {
    }

    void Run(Class& object, VlCore::Array const* arguments, VlCore::Variant* result) const
    {
        Call(object, arguments, result, std::make_index_sequence<Traits::kArity> {});
    }

    MemberDescription Describe() const { return Describe(std::make_index_sequence<Traits::kArity> {}); }

private:
    template <std::size_t... I>
    MemberDescription Describe(std::index_sequence<I...>) const
    {
        return {{DescribeParameter<Parameter<I>>(std::get<I>(mConverters))...}, ScriptKind<typename Traits::Result>()};
    }

    template <std::size_t I>
    using Parameter = std::tuple_element_t<I, typename Traits::Parameters>;

    template <std::size_t I>
    static auto Converter(std::tuple<Defaults...> const& defaults)
    {
        if constexpr (I < sizeof...(Defaults))
            return ArgumentConverter<Parameter<I>>(std::get<I>(defaults));
        else
            return ArgumentConverter<Parameter<I>>(Required);
    }

    template <std::size_t... I>
    static auto MakeConverters(std::tuple<Defaults...> const& defaults, std::index_sequence<I...>)
    {
        return std::make_tuple(Converter<I>(defaults)...);
    }

    template <std::size_t... I>
    void Call(Class& object, VlCore::Array const* arguments, VlCore::Variant* result, std::index_sequence<I...>) const
    {
        // Braced initialisation converts the arguments in order, and all of them before the call.
        std::tuple<typename ValidateIn<Parameter<I>>::Held...> values {
            std::get<I>(mConverters)(unsigned(I), arguments)...};
        (void)values;
        (void)arguments;
        ResultConverter<typename Traits::Result, out, typename Traits::DeclaredResult>()(
            std::invoke(member, object, std::move(std::get<I>(values))...), result);
    }

    decltype(MakeConverters(
        std::declval<std::tuple<Defaults...>>(), std::make_index_sequence<Traits::kArity> {})) mConverters;
};

// A read-only property: a getter without parameters.
template <auto getter, auto out>
class PropertyBinder {
public:
    using Traits = MemberTraits<decltype(getter)>;
    using Class = typename Traits::Class;
    static constexpr std::uint32_t kKind = ScriptItem::kReadOnlyProperty;
    static constexpr std::size_t kArity = 0;
    static_assert(Traits::kArity == 0, "a property's getter takes no parameters");

    MemberDescription Describe() const { return {{}, ScriptKind<typename Traits::Result>()}; }

    void Run(Class& object, VlCore::Array const*, VlCore::Variant* result) const
    {
        ResultConverter<typename Traits::Result, out, typename Traits::DeclaredResult>()(
            std::invoke(getter, object), result);
    }
};

// The function of a shared item: runs the row's binder on the object the call is for, which
// is of the table's class.
template <class Binder, class Object>
void RunRow(void const* binding, ScriptObject& object, VlCore::Array const* arguments, VlCore::Variant* result)
{
    static_cast<Binder const*>(binding)->Run(static_cast<Object&>(object), arguments, result);
}

template <class Binder>
MemberDescription DescribeRow(void const* binding)
{
    return static_cast<Binder const*>(binding)->Describe();
}

template <class T>
struct IsBinder : std::false_type {
};
template <auto member, auto out, class... Defaults>
struct IsBinder<MethodBinder<member, out, Defaults...>> : std::true_type {
};
template <auto getter, auto out>
struct IsBinder<PropertyBinder<getter, out>> : std::true_type {
};

}  // namespace binders

// The binder of a method row: Method<&Class::Member>() or, with defaults in parameter order,
// Method<&Class::Member>(Required, 0.0, Required, true).
template <auto member, class... Defaults>
binders::MethodBinder<member, binders::kDeclaredResult, Defaults...> Method(Defaults... defaults)
{
    return binders::MethodBinder<member, binders::kDeclaredResult, Defaults...>(std::move(defaults)...);
}

// A method whose result goes through a converter other than its type's own; the converter must
// take the type the member returns.
template <auto member, auto out, class... Defaults>
binders::MethodBinder<member, out, Defaults...> MethodWithResult(Defaults... defaults)
{
    return binders::MethodBinder<member, out, Defaults...>(std::move(defaults)...);
}

// The binder of a property row: Property<&Class::Getter>().
template <auto getter>
binders::PropertyBinder<getter, binders::kDeclaredResult> Property()
{
    return {};
}

// A property whose result goes through a converter other than its type's own, which must take
// the type the getter returns: PropertyWithResult<&Class::Getter, &ValidateOut_TransferOwnership>().
template <auto getter, auto out>
binders::PropertyBinder<getter, out> PropertyWithResult()
{
    return {};
}

// The item of a row for every object of Object, run by the binder, which must outlive it.
template <class Object, class Binder>
ScriptItem::Ptr SharedItem(kelcore::UTF16String const& name, Binder const& binder)
{
    static_assert(std::is_base_of_v<typename Binder::Class, Object>, "the member belongs to another class");
    return ScriptItem::ConstructShared(name, Binder::kKind, &binders::RunRow<Binder, Object>, &binder);
}

}  // namespace KVR::Engine
