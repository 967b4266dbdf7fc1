/*
 * Tests the lifetime rules of reference-counted objects under boost::intrusive_ptr and
 * InterfaceRef, and the conversions of CoercedVector. Tracked raises a counter owned by the test
 * when it is destroyed, so the tests can tell exactly when the last reference went.
 */
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "kelcore/classref/InterfaceRef.h"
#include "kelcore/utility/CoercedVector.h"
#include "kelcore/utility/RefCountedObject.h"

namespace other {

// A class in another namespace: intrusive_ptr must find the core's functions by lookup.
class Tracked : public kelcore::utility::RefCountedObject {
public:
    explicit Tracked(int& destroyed) : mDestroyed(destroyed) {}
    ~Tracked() override { ++mDestroyed; }
    int Value() const { return 7; }

private:
    // Refers to a variable of the test, which must outlive the object.
    int& mDestroyed;
};

}  // namespace other

namespace {

using kelcore::classref::InterfaceRef;
using kelcore::classref::NullInterfaceException;

TEST(RefCountedObject, LivesWhileIntrusivePointersHoldIt)
{
    int destroyed = 0;
    auto* raw = new other::Tracked(destroyed);
    // A new object starts unowned at 0; the first pointer to take it makes the count 1.
    EXPECT_EQ(raw->GetRefCount(), 0u);
    {
        boost::intrusive_ptr<other::Tracked> first(raw);
        {
            boost::intrusive_ptr<other::Tracked> second = first;
            EXPECT_EQ(raw->GetRefCount(), 2u);
        }
        // The inner pointer is gone, but the first one still holds the object.
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(raw->GetRefCount(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfaceRef, CountsReferencesAndThrowsWhenEmpty)
{
    int destroyed = 0;
    InterfaceRef<other::Tracked> ref(new other::Tracked(destroyed));
    InterfaceRef<other::Tracked> copy = ref;
    EXPECT_EQ(ref->GetRefCount(), 2u);
    EXPECT_TRUE(ref == copy);
    // Converting to a base takes a reference of its own: ref, copy and base make 3.
    InterfaceRef<kelcore::utility::RefCountedObject> base = copy;  // to a base interface
    EXPECT_EQ(ref->GetRefCount(), 3u);
    // A move hands the reference over, so the count stays at 3 and the source becomes null.
    InterfaceRef<other::Tracked> moved = std::move(copy);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(ref->GetRefCount(), 3u);
    moved.Reset();
    base.Reset();
    // Only ref still holds the object after the two resets.
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ((*ref).Value(), 7);
    ref.Reset();
    EXPECT_EQ(destroyed, 1);

    InterfaceRef<other::Tracked> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Get(), nullptr);
    // Both ways of reaching the object check for null and throw before it is used.
    EXPECT_THROW(empty->Value(), NullInterfaceException);
    EXPECT_THROW(*empty, NullInterfaceException);
    try {
        empty->Value();
    } catch (std::exception const& error) {
        EXPECT_STREQ(error.what(), "Null interface");
    }
}

TEST(CoercedVector, BuildsFromListsAndPassesAsVector)
{
    kelcore::utility::CoercedVector<int> const fromList {1, 2, 3};
    kelcore::utility::CoercedVector<int> const fromVector = std::vector<int> {4, 5};
    // Takes a plain std::vector, so passing a CoercedVector below also tests that conversion.
    auto total = [](std::vector<int> const& values) {
        int sum = 0;
        for (int v : values)
            sum += v;
        return sum;
    };
    EXPECT_EQ(total(fromList), 6);
    EXPECT_EQ(total(fromVector), 9);
}

}  // namespace
