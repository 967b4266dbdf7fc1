#pragma once

#include <type_traits>
#include <utility>

#include "kelcore/classref/NullInterfaceException.h"

namespace kelcore::classref {

namespace detail {

template <class T, class = void>
struct CountsWithAddRefCount : std::false_type {
};
template <class T>
struct CountsWithAddRefCount<T, std::void_t<decltype(std::declval<T const&>().AddRefCount())>> : std::true_type {
};

// Interfaces count references either as RefCountedInterface does (AddRefCount/ReleaseRefCount)
// or in the component style (AddRef/Release).
template <class T>
void AddReference(T* object)
{
    if constexpr (CountsWithAddRefCount<T>::value) {
        object->AddRefCount();
    } else {
        object->AddRef();
    }
}

template <class T>
void ReleaseReference(T* object)
{
    if constexpr (CountsWithAddRefCount<T>::value) {
        object->ReleaseRefCount();
    } else {
        object->Release();
    }
}

}  // namespace detail

// Counted reference to an interface. Holding adds one reference, letting go releases it.
// Get() and IsNull() may be used on an empty reference; operator-> and operator* throw
// NullInterfaceException instead of touching a null pointer. Root names the root component
// interface of T's family where callers spell it out (InterfaceRef<T, Unknown>); it does not
// change the reference.
template <class T, class Root = void>
class InterfaceRef {
public:
    using element_type = T;

    InterfaceRef() noexcept = default;
    InterfaceRef(std::nullptr_t) noexcept {}
    explicit InterfaceRef(T* object) : mObject(object)
    {
        if (mObject)
            detail::AddReference(mObject);
    }
    InterfaceRef(InterfaceRef const& other) : InterfaceRef(other.mObject) {}
    InterfaceRef(InterfaceRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}

    // From a reference to a derived interface.
    template <class U, class R, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    InterfaceRef(InterfaceRef<U, R> const& other) : InterfaceRef(static_cast<T*>(other.Get()))
    {
    }
    template <class U, class R, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    InterfaceRef(InterfaceRef<U, R>&& other) noexcept : mObject(other.Detach())
    {
    }

    ~InterfaceRef() { Reset(); }

    InterfaceRef& operator=(InterfaceRef other) noexcept
    {
        std::swap(mObject, other.mObject);
        return *this;
    }

    // Takes over a reference the caller already owns, without adding one.
    static InterfaceRef Adopt(T* object) noexcept
    {
        InterfaceRef ref;
        ref.mObject = object;
        return ref;
    }

    // Gives up the held reference without releasing it; the caller now owns it.
    T* Detach() noexcept { return std::exchange(mObject, nullptr); }

    void Reset() noexcept
    {
        if (T* object = std::exchange(mObject, nullptr))
            detail::ReleaseReference(object);
    }
    void Reset(T* object) { *this = InterfaceRef(object); }

    T* Get() const noexcept { return mObject; }
    bool IsNull() const noexcept { return mObject == nullptr; }
    explicit operator bool() const noexcept { return mObject != nullptr; }

    T* operator->() const
    {
        if (!mObject)
            throw NullInterfaceException();
        return mObject;
    }
    T& operator*() const
    {
        if (!mObject)
            throw NullInterfaceException();
        return *mObject;
    }

private:
    T* mObject = nullptr;
};

template <class T, class R, class U, class S>
bool operator==(InterfaceRef<T, R> const& a, InterfaceRef<U, S> const& b) noexcept
{
    return a.Get() == b.Get();
}
template <class T, class R, class U, class S>
bool operator!=(InterfaceRef<T, R> const& a, InterfaceRef<U, S> const& b) noexcept
{
    return !(a == b);
}
template <class T, class R>
bool operator==(InterfaceRef<T, R> const& a, std::nullptr_t) noexcept
{
    return a.IsNull();
}
template <class T, class R>
bool operator!=(InterfaceRef<T, R> const& a, std::nullptr_t) noexcept
{
    return !a.IsNull();
}

}  // namespace kelcore::classref
