#pragma once
// The native records a read, write or call of a member fills: one set per call depth, reused, so
// that a member call makes no heap work of its own. Calls nest (a member may run script that
// calls another member), hence one set per depth. Main thread only, as the engine.
#include "VlCore/Array.h"
#include "VlCore/Error.h"
#include "VlCore/Variant.h"
#include <memory>
#include <vector>

namespace VlCore::detail {

class CallRecords {
public:
    CallRecords()
    {
        if (sDepth == sSets.size())
            grow();
        mSet = sSets[sDepth++].get();
    }
    ~CallRecords()
    {
        // Objects and strings held here would outlive the call: let them go now.
        mSet->result.setUndefined();
        mSet->value.setUndefined();
        for (std::size_t i = 0; i < mSet->arguments.length(); ++i)
            mSet->arguments.at(i).setUndefined();
        if (mSet->error.isError())
            mSet->error.clear();
        --sDepth;
    }
    CallRecords(CallRecords const&) = delete;
    CallRecords& operator=(CallRecords const&) = delete;

    Variant& result() { return mSet->result; }
    Variant& value() { return mSet->value; }
    Error& error() { return mSet->error; }
    // Sized to length; the items keep their storage from call to call.
    Array& arguments(std::size_t length)
    {
        if (mSet->arguments.length() != length)
            mSet->arguments.setLength(length);
        return mSet->arguments;
    }

private:
    struct Set {
        Variant result;
        Variant value;
        Error error;
        Array arguments;
    };
    static void grow();
    static inline std::vector<std::unique_ptr<Set>> sSets;
    static inline std::size_t sDepth = 0;
    Set* mSet;
};

}  // namespace VlCore::detail
