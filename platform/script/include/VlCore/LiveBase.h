#pragma once
#include <cstdint>
#include "VlCore/Error.h"
#include "VlCore/Refcountable.h"
#include "VlCore/String.h"

namespace VlCore {

class LivePropertyManager;

// Error codes of the scripting core used by the live-object protocol.
enum LiveErrorCode : std::int32_t {
    kErrBadArgument = 19,
    kErrBadArgumentList = 20,
    kErrReadOnly = 33,
    kErrInvalidObject = 40,
    kErrNotFound = 56,
    kErrStopped = 57,
};

// What live objects and live components share: the property table, validity and outcome codes.
class LiveBase : public Refcountable {
public:
    LiveBase();

    void setPropertyManager(LivePropertyManager* manager) { mProperties = manager; }
    LivePropertyManager* getPropertyManager() const { return mProperties; }

    // An invalid object refuses every access from scripts.
    virtual void invalidate() { mValid = false; }
    virtual void revalidate() { mValid = true; }
    bool isValid() const { return mValid; }

    // Records the outcome of a get, put or call for a member id; returns the code (0 success).
    // Inline: every member ends with it, nearly always with 0.
    int setError(int code, std::int32_t, Error* error, bool = false)
    {
        mLastCode = code;
        if (code != 0 && error)
            error->push(code);
        return code;
    }
    int getLastCode() const { return mLastCode; }

    virtual int getIDForName(String const& name, std::int32_t& id);  // 0 found, 2 not
    virtual int getNameForID(std::int32_t id, String& name);         // 0 found, 2 not
    // Flags of the row of an id (0 when there is none).
    virtual std::uint32_t getFlagsForID(std::int32_t id) const;

    // A process-wide fresh id for run-time properties.
    static std::int32_t getNextID();

protected:
    ~LiveBase() override;

private:
    // The code first, in the room the count leaves, and the flag last, so that a subclass's own
    // small fields fill the rest: a project holds hundreds of thousands of these objects.
    int mLastCode = 0;
    LivePropertyManager* mProperties = nullptr;
    bool mValid = true;
};

}  // namespace VlCore
