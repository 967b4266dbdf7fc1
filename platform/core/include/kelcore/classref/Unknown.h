#pragma once

#include "kelcore/Result.h"
#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/utility/Guid.h"

namespace kelcore::classref {

using InterfaceID = utility::Guid;
using ClassID = utility::Guid;

// Result of a query for an interface the object does not have.
inline constexpr Result kResult_NoSuchInterface = static_cast<Result>(0xA00A0001u);

// Root interface of host components: counted references and queries by interface id.
// An interface of the family names its id as a static member:
//   struct IThing : Unknown { static inline InterfaceID const kInterfaceID = utility::Guid::FromString("..."); };
class Unknown {
public:
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;
    // Stores the object viewed as the asked interface through out and returns 0, or stores null
    // and returns kResult_NoSuchInterface. Adds no reference.
    virtual Result QueryMap(InterfaceID const& interfaceID, void** out) = 0;
    // The object as its root interface; adds no reference.
    virtual Unknown* GetUnknown() = 0;

protected:
    virtual ~Unknown() = default;
};

// The object behind from viewed as T, found by T's interface id; empty when from is empty or
// the object lacks T. The converting reference is handed over to the result on success.
template <class T, class U, class R>
InterfaceRef<T, Unknown> QueryInterfaceRef(InterfaceRef<U, R> const& from)
{
    U* const object = from.Get();
    if (!object)
        return {};
    detail::AddReference(object);
    void* found = nullptr;
    if (object->QueryMap(T::kInterfaceID, &found) != 0 || !found) {
        detail::ReleaseReference(object);
        return {};
    }
    return InterfaceRef<T, Unknown>::Adopt(static_cast<T*>(found));
}

}  // namespace kelcore::classref
