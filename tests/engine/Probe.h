#pragma once

#include <string>
#include <vector>

#include "ScriptObject.h"
#include "kelcore/UTF16String.h"

namespace kodtest {

// A KOD class with one member per converter: each echo method hands its converted arguments
// back as text, each ret method returns its argument as the member's result type.
class Probe : public KVR::Engine::ScriptObject {
public:
    explicit Probe(std::string const& label = "probe");
    ~Probe() override;

    static int sDestroyed;

    kelcore::UTF16String GetLabel() const;
    kelcore::UTF16String EchoBool(bool value);
    kelcore::UTF16String EchoInt(int value);
    kelcore::UTF16String EchoUint(unsigned int value);
    kelcore::UTF16String EchoFloat(float value);
    kelcore::UTF16String EchoDouble(double value);
    kelcore::UTF16String EchoString(kelcore::UTF16String const& value);
    kelcore::UTF16String EchoCString(char const* value);
    kelcore::UTF16String EchoStrings(std::vector<kelcore::UTF16String> const& values);
    kelcore::UTF16String EchoInts(std::vector<int> const& values);
    kelcore::UTF16String EchoUints(std::vector<unsigned int> const& values);
    kelcore::UTF16String EchoDoubles(std::vector<double> const& values);
    kelcore::UTF16String EchoObject(KVR::Engine::ScriptObject* object);
    kelcore::UTF16String EchoCounted(boost::intrusive_ptr<KVR::Engine::ScriptObject> object);
    kelcore::UTF16String EchoObjects(std::vector<boost::intrusive_ptr<KVR::Engine::ScriptObject>> const& objects);
    kelcore::UTF16String Defaults(int a, int b, kelcore::UTF16String const& c);
    unsigned int CountStrings(std::vector<kelcore::UTF16String> const& values);

    int RetInt(int value) { return value; }
    unsigned int RetUint(unsigned int value) { return value; }
    unsigned long long RetUint64(double value) { return static_cast<unsigned long long>(value); }
    float RetFloat(double value) { return static_cast<float>(value); }
    double RetDouble(double value) { return value; }
    kelcore::UTF16String RetString(kelcore::UTF16String const& value) { return value; }
    boost::intrusive_ptr<KVR::Engine::ScriptObject> RetObject(bool present) { return present ? mPartner : nullptr; }
    kelcore::UTF16String GetNulString() const;
    std::vector<float> GetFloats() const;
    std::vector<kelcore::UTF16String> GetStrings() const;
    std::vector<unsigned int> GetUints() const;
    std::vector<int> GetInts() const;

    // Throws by kind: "illegal", "missing", "null", "runtime", "int" (no standard exception).
    bool Fail(kelcore::UTF16String const& kind);

    int mCalls = 0;
    boost::intrusive_ptr<KVR::Engine::ScriptObject> mPartner;

private:
    std::string mLabel;
};

// The text of a probe's label, or "?" for other objects.
std::string LabelOf(KVR::Engine::ScriptObject const* object);

}  // namespace kodtest
