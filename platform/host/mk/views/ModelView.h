#pragma once

#include <atomic>
#include <cstddef>

#include "kelcore/Result.h"
#include "kelcore/classref/Unknown.h"
#include "model/HostModel.h"

namespace host::views {

// What every view of the model knows: the entry it shows (and, for entries that live inside
// another, such as a parameter of a component, the position in it). A view looks its entry up
// at every call, so a view of a removed entry answers as an empty host object.
class ModelView {
public:
    ModelView(model::EntryId entry, std::size_t index) : mEntry(entry), mIndex(index) {}
    virtual ~ModelView() = default;

    model::EntryId Entry() const { return mEntry; }
    std::size_t Index() const { return mIndex; }

protected:
    static model::HostModel const& Model() { return model::HostModel::Instance(); }

private:
    model::EntryId const mEntry;
    std::size_t const mIndex;
};

// A counted view that answers queries for each of its interfaces it supports at the time.
template <class First, class... More>
class CountedView : public ModelView, public First, public More... {
public:
    explicit CountedView(model::EntryId entry, std::size_t index = 0) : ModelView(entry, index) {}

    void AddRef() const override { mCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const override
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& id, void** out) override
    {
        *out = nullptr;
        if (id == First::kInterfaceID && Supports(id))
            *out = static_cast<First*>(this);
        ((*out == nullptr && id == More::kInterfaceID && Supports(id) ? (void)(*out = static_cast<More*>(this))
                                                                      : (void)0),
            ...);
        return *out ? 0 : kelcore::classref::kResult_NoSuchInterface;
    }
    kelcore::classref::Unknown* GetUnknown() override { return static_cast<First*>(this); }

protected:
    ~CountedView() override = default;
    // Whether the entry answers as the interface now; every listed interface by default.
    virtual bool Supports(kelcore::classref::InterfaceID const&) const { return true; }

private:
    mutable std::atomic<unsigned> mCount {0};
};

// The model entry behind an interface of a view, or kNoEntry for an empty reference or an
// object that is not a view of the model.
template <class T>
ModelView const* ViewBehind(T const* object)
{
    return object ? dynamic_cast<ModelView const*>(object) : nullptr;
}

}  // namespace host::views
