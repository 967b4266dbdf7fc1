#pragma once

// The members a class of the object model shows scripts, as one table of rows in registration
// order (the order fixes the ids). A row is a script name, a kind and a binder.
//
// To add a member:
//  1. declare the member function with the native types of the script's arguments and result
//     (unsigned int for uint, UTF16String for string, ObjectPtr for an object, ...);
//  2. write it;
//  3. give its row a binder: {u"name", Property<&Class::Getter>()} or
//     {u"name", Method<&Class::Member>(), Parameters(u"first", u"second")}, with the defaults in
//     parameter order where the member has them: Method<&Class::Member>(Required, 0.0, Required,
//     true), and the parameters' names as scripts read them in the reference (docs/API.md) and in
//     the errors that name an argument; the names must be as many as the parameters. A default must be of the
//     parameter's exact type (0u for unsigned int, u"" for a string). A result that must be
//     written differently from its type names its converter: PropertyWithResult<&C::G, &Converter>()
//     or MethodWithResult<&C::M, &Converter>(...), and the converter still takes the returned type;
//  4. test it through a script.
// The items of a table are made once and shared by every object of the class that registered
// the same tables in the same order (each item gets the object it runs on); the binders live in
// the binding engine's MemberBinders.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include <boost/intrusive_ptr.hpp>

#include "MemberBinders.h"
#include "RowCatalogue.h"
#include "ScriptItem.h"
#include "ScriptObject.h"
#include "SharedRowSet.h"
#include "ValidateIn.h"
#include "ValidateOut.h"
#include "kelcore/UTF16String.h"
#include "kelcore/utility/StringConversion.h"

namespace KVR::DOM {

using kelcore::UTF16String;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;
using KVR::Engine::ValidateOut;

using KVR::Engine::Method;
using KVR::Engine::MethodWithResult;
using KVR::Engine::Property;
using KVR::Engine::PropertyWithResult;
using KVR::Engine::Required;

// The result and argument type of members that hand out or take another object of the model.
using ObjectPtr = boost::intrusive_ptr<ScriptObject>;

enum class MemberKind : std::uint32_t {
    kMethod = ScriptItem::kMethod,
    kProperty = ScriptItem::kReadOnlyProperty,
};
inline constexpr MemberKind kMethod = MemberKind::kMethod;
inline constexpr MemberKind kProperty = MemberKind::kProperty;

// The names of a method's parameters, in order: Parameters(u"index").
template <std::size_t N>
struct ParameterNames {
    std::array<char16_t const*, N> names;
};
template <class... Names>
ParameterNames<sizeof...(Names)> Parameters(Names... names)
{
    return {{names...}};
}

template <class Object>
class MemberRow {
public:
    // Its kind is the binder's.
    template <class Binder, std::enable_if_t<KVR::Engine::binders::IsBinder<Binder>::value, int> = 0>
    MemberRow(char16_t const* name, Binder binder)
        : mName(name)
        , mKind(static_cast<MemberKind>(Binder::kKind))
        , mBinding(std::make_shared<Binder const>(std::move(binder)))
        , mRun(&KVR::Engine::binders::RunRow<Binder, Object>)
        , mDescribe(&KVR::Engine::binders::DescribeRow<Binder>)
    {
        static_assert(std::is_base_of_v<typename Binder::Class, Object>,
            "the member belongs to a class the table's objects are not");
        RowCatalogue::Add(this, &MemberRow::View);
    }

    template <class Binder, std::size_t N, std::enable_if_t<KVR::Engine::binders::IsBinder<Binder>::value, int> = 0>
    MemberRow(char16_t const* name, Binder binder, ParameterNames<N> const& parameters)
        : MemberRow(name, std::move(binder))
    {
        static_assert(N == Binder::kArity, "a row names each of its member's parameters, no more");
        for (std::size_t i = 0; i < N; ++i)
            mParameterNames[i] = parameters.names[i];
        mParameterCount = N;
    }

    char16_t const* Name() const { return mName; }
    MemberKind Kind() const { return mKind; }
    // Null for a parameter the row does not name.
    char16_t const* ParameterName(std::size_t position) const
    {
        return position < mParameterCount ? mParameterNames[position] : nullptr;
    }
    // The row's kinds of arguments and result, with the defaults, for the reference.
    KVR::Engine::binders::MemberDescription Describe() const { return mDescribe(mBinding.get()); }

    // The row's item, for every object of the class: it gets the object at each call.
    ScriptItem::Ptr MakeItem() const
    {
        UTF16String const name(mName);
        std::uint32_t const kind = static_cast<std::uint32_t>(mKind);
        return ScriptItem::ConstructShared(name, kind, mRun, mBinding.get(), mParameterNames.data(), mParameterCount);
    }

private:
    // What the reference shows of the row; read when it is written, after every table is made.
    static CataloguedRow View(void const* row)
    {
        auto const& self = *static_cast<MemberRow const*>(row);
        CataloguedRow view {KVR::Engine::binders::NativeClassName<Object>(),
            kelcore::utility::UTF16toStdString(UTF16String(self.mName)), self.mKind == kMethod, self.Describe(), {}};
        for (std::size_t i = 0; i < view.description.parameters.size(); ++i)
            view.parameterNames.push_back(self.ParameterName(i)
                    ? kelcore::utility::UTF16toStdString(UTF16String(self.ParameterName(i)))
                    : std::string());
        return view;
    }

    char16_t const* mName;
    MemberKind mKind;
    // The binder lives as long as the table; the items made from the row point to it, and to the
    // names, which live in the table too.
    std::shared_ptr<void const> mBinding;
    ScriptItem::SharedFunction mRun;
    KVR::Engine::binders::MemberDescription (*mDescribe)(void const* binding);
    std::array<char16_t const*, KVR::Engine::binders::kMostParameters> mParameterNames {};
    std::size_t mParameterCount = 0;
};

namespace rows {

template <class Object, std::size_t N>
KVR::Engine::SharedRowSet::Items MakeRowItems(void const* table)
{
    auto const& rows = *static_cast<MemberRow<Object> const(*)[N]>(table);
    KVR::Engine::SharedRowSet::Items items;
    items.reserve(N);
    for (MemberRow<Object> const& row : rows)
        items.push_back(row.MakeItem());
    return items;
}

}  // namespace rows

// Registers every row of the table on the object, in the table's order. Objects of a class that
// register the same tables in the same order share their rows.
template <class Object, std::size_t N>
void RegisterRows(Object& object, MemberRow<Object> const (&rows)[N])
{
    object.RegisterRowTable(&rows, &rows::MakeRowItems<Object, N>);
}

}  // namespace KVR::DOM
