/*
 * Checks the small objects that carry a time or a status to scripts, and how long they live.
 * Native code sets the values, and scripts read them back through Eval or EvalNumber. A local
 * Creator class shows that a value object lasts as long as its creator holds it.
 */
#include <cmath>
#include <limits>

#include "KodFixture.h"
#include "ResultObject.h"
#include "TimeObject.h"
#include "kelcore/utility/StringConversion.h"

namespace kodtest {
namespace {

using kelcore::utility::AsciiToUTF16;
using KVR::DOM::ResultObject;
using KVR::DOM::TimeObject;
using KVR::Engine::ScriptItem;
using KVR::Engine::ScriptObject;
using KVR::Engine::ValidateIn;
using KVR::Engine::ValidateOut;

class ValueObjectTest : public KodTest {};

struct TimeCase {
    std::int64_t ticks;
    char const* text;
    double seconds;  // the single-precision quotient, widened
};

// One second is 254016000000 ticks. At the 64-bit limits the quotient is about 36310201.08, but
// floats are 4 apart in that range, so it reads as 36310200.
TimeCase const kTimes[] = {
    {254016000000, "254016000000", 1.0},
    {-254016000000, "-254016000000", -1.0},
    {1, "1", 3.9367597723383163e-12},
    {8475667200, "8475667200", 0.033366668969392776},           // one frame of 1001/30000 s
    {36000LL * 254016000000 + 1, "9144576000000001", 36000.0},  // the extra tick is lost
    {std::numeric_limits<std::int64_t>::max(), "9223372036854775807", 36310200.0},
    {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", -36310200.0},
};

TEST_F(ValueObjectTest, TimesReadAsExactTicksAndSingleSecondsOfTheTickRate)
{
    boost::intrusive_ptr<TimeObject> time(new TimeObject);
    Publish("time", time.get());
    EXPECT_EQ(Eval("time.ticks"), "0");
    EXPECT_EQ(EvalNumber("time.secs"), 0.0);
    for (TimeCase const& c : kTimes) {
        time->SetTickTime(kelmediatypes::TickTime(c.ticks));
        // Ticks are text because a script number is a double, exact for whole numbers only up to
        // 9007199254740992; 9144576000000001 would lose its last digit.
        EXPECT_EQ(Eval("typeof time.ticks + ' ' + time.ticks"), std::string("string ") + c.text);
        EXPECT_EQ(EvalNumber("time.secs"), c.seconds) << c.text;
    }
    time->SetTickTime(kelmediatypes::TickTime(8475667200));
    // The double quotient must differ, which proves that the value went through single precision.
    EXPECT_NE(EvalNumber("time.secs"), 1001.0 / 30000.0);
}

TEST_F(ValueObjectTest, ResultsReadAsTheirStatusAndText)
{
    boost::intrusive_ptr<ResultObject> failed(new ResultObject(false, u""));
    boost::intrusive_ptr<ResultObject> done(new ResultObject(true, u"Tracking done \u00e9"));
    Publish("failed", failed.get());
    Publish("done", done.get());
    EXPECT_EQ(Eval("failed.bool === false && failed.string === ''"), "true");
    EXPECT_EQ(Eval("done.bool === true && done.string"), "Tracking done \xc3\xa9");
    // The assignment itself raises the error, so the read after it isn't reached.
    EXPECT_EQ(Eval("done.bool = false; done.bool"), "ERROR 33: Property is read-only");
}

// Keeps its latest value object, as the creating KOD objects do.
class Creator : public ScriptObject {
public:
    Creator()
    {
        RegisterItem(ScriptItem::ConstructMethod(AsciiToUTF16("makeTime"), ValidateIn<double>(),
            &ValidateOut<boost::intrusive_ptr<ScriptObject>>, &Creator::MakeTime, this));
    }
    boost::intrusive_ptr<ScriptObject> MakeTime(double seconds)
    {
        boost::intrusive_ptr<TimeObject> time(new TimeObject);
        time->SetTickTime(kelmediatypes::TickTime::FromSeconds(seconds));
        // Replaces the previous object and releases it, so the creator holds one time object at a
        // time.
        mLatest = time;
        return time;
    }

private:
    boost::intrusive_ptr<TimeObject> mLatest;
};

TEST_F(ValueObjectTest, EachCallMakesANewObjectAndTheEarlierOneGoes)
{
    boost::intrusive_ptr<Creator> creator(new Creator);
    Publish("creator", creator.get());
    EXPECT_EQ(Eval("var a = creator.makeTime(1); a.ticks"), "254016000000");
    EXPECT_EQ(Eval("var b = creator.makeTime(2); a === b"), "false");
    EXPECT_EQ(Eval("b.secs"), "2");
    // The second call made the creator drop the first object; the script variable alone didn't
    // keep it alive.
    EXPECT_EQ(Eval("a.ticks"), kInvalidObject);
}

}  // namespace
}  // namespace kodtest
