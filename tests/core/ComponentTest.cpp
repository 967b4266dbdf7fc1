/*
 * Tests creating objects through the class registry and querying them for interfaces. Thing counts
 * its own references and the number of living instances, which lets the test check that the smart
 * references take and drop exactly the references they should.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "kelcore/classref/ClassRegistry.h"

namespace {

using namespace kelcore::classref;
using kelcore::Result;
using kelcore::utility::Guid;

struct IThing : Unknown {
    static inline InterfaceID const kInterfaceID = Guid::FromString("DA9EBAB6-1A78-4C5E-B7CA-D1C77FAD4941");
    virtual int Value() const = 0;
};
struct IOther : Unknown {
    static inline InterfaceID const kInterfaceID = Guid::FromString("C4F962BA-B5C2-4003-95CA-2083A201753E");
};
struct IMissing : Unknown {
    static inline InterfaceID const kInterfaceID = Guid::FromString("048FDDD1-7157-46FF-9CC7-655D104D0CDC");
};

// Raised and lowered by Thing's constructor and destructor; back at 0 means nothing leaked.
int sLiving = 0;

class Thing : public IThing {
public:
    Thing() { ++sLiving; }
    ~Thing() override { --sLiving; }
    void AddRef() const override { ++mCount; }
    void Release() const override
    {
        // The count starts at 0, so the first holder brings it to 1 and the last one to let go
        // deletes the object.
        if (--mCount == 0)
            delete this;
    }
    Result QueryMap(InterfaceID const& id, void** out) override
    {
        *out = (id == IThing::kInterfaceID || id == IOther::kInterfaceID) ? static_cast<IThing*>(this) : nullptr;
        return *out ? 0 : kResult_NoSuchInterface;
    }
    Unknown* GetUnknown() override { return this; }
    int Value() const override { return 42; }
    // Mutable because AddRef and Release are const.
    mutable std::atomic<unsigned> mCount {0};
};

TEST(ClassRegistry, CreatesRegisteredClassesAndQueriesTheirInterfaces)
{
    ClassID const thingClass = Guid::FromString("53BBA6D5-4767-4593-BEEB-C51625F37CF2");
    RegisterClass(thingClass, [] { return new Thing; });
    {
        InterfaceRef<IThing, Unknown> thing = CreateClassInstanceRef<IThing>(thingClass);
        ASSERT_FALSE(thing.IsNull());
        EXPECT_EQ(thing->Value(), 42);
        EXPECT_EQ(static_cast<Thing*>(thing.Get())->mCount, 1u);

        InterfaceRef<IOther, Unknown> other = QueryInterfaceRef<IOther>(thing);
        EXPECT_FALSE(other.IsNull());
        // QueryMap adds no reference itself, so the second one comes from the InterfaceRef that
        // holds the result.
        EXPECT_EQ(static_cast<Thing*>(thing.Get())->mCount, 2u);
        InterfaceRef<IMissing, Unknown> missing = QueryInterfaceRef<IMissing>(thing);
        EXPECT_TRUE(missing.IsNull());
        EXPECT_THROW(missing->GetUnknown(), NullInterfaceException);
        // A refused query must leave the count as it was.
        EXPECT_EQ(static_cast<Thing*>(thing.Get())->mCount, 2u);
    }
    // Both references ended with the block above, so the object must be gone.
    EXPECT_EQ(sLiving, 0);
    // An unknown class gives a null reference, not an exception.
    EXPECT_TRUE(CreateClassInstanceRef<IThing>(Guid::Create()).IsNull());
    UnregisterClass(thingClass);
    EXPECT_TRUE(CreateClassInstanceRef(thingClass).IsNull());
}

}  // namespace
