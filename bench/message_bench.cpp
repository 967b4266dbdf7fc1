// Writing and reading one message with a 1 KiB body and 8 custom headers, with the
// digest line on and off, against libdbus marshalling and demarshalling a message with
// the same fields and body. Both sides start from the same plain values and end with a
// wire buffer (writing), or start from the buffer and end with every field in hand
// (reading). libdbus marshals while the message is built, so its write covers building
// the message and taking its buffer. The figures are messages per second; the ratios
// at the end are ours over libdbus (above 1: faster).
#include "TressilTalkMessage.h"

#include <benchmark/benchmark.h>
#include <dbus/dbus.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Message = VlObjects::TressilTalk::Message;

// Sizes the arrays in Values, drives both writers and is the count the libdbus reader must find
// again.
const int kHeaderCount = 8;

struct Values {
    std::string target = "kod-19.0";
    std::string sender = "srdhoardex-19.0";
    std::string type = "Vorlang";
    std::string responseRequest = "Received Result Error";
    long timeout = 30;
    unsigned long serial = 12345;
    std::string names[kHeaderCount];
    std::string values[kHeaderCount];
    std::string body;

    Values()
    {
        for (int i = 0; i < kHeaderCount; ++i) {
            names[i] = "X-Custom-" + std::to_string(i);
            values[i] = "value number " + std::to_string(i) + " of the bench";
        }
        // The line is 54 bytes long, so 18 of them fit (972 bytes) and a nineteenth would pass
        // 1024. resize() then adds 52 spaces, which makes the body exactly the length that
        // TressilTalkRead checks.
        const std::string line = "app.project.sequences[0].tracks[1].items[2].select();\n";
        while (body.size() + line.size() <= 1024)
            body += line;
        body.resize(1024, ' ');
    }
};

// One constant instance serves all the benchmarks, so c_str() pointers taken from it stay valid
// throughout a run.
const Values& values()
{
    static const Values sValues;
    return sValues;
}

// Runs inside the timed loop of the write benchmark, to match libdbus, where setting the fields is
// part of the marshalling. The body is passed with its length, the other fields as null-terminated
// text.
void fill(Message& message, const Values& v)
{
    message.mTarget.assign(v.target.c_str());
    message.mSender.assign(v.sender.c_str());
    message.mType.assign(v.type.c_str());
    message.mResponseRequest.assign(v.responseRequest.c_str());
    message.mTimeout = v.timeout;
    message.mSerialNumber = v.serial;
    for (int i = 0; i < kHeaderCount; ++i)
        message.setHeader(v.names[i].c_str(), v.values[i].c_str());
    message.mBody.assign(v.body.c_str(), static_cast<long>(v.body.size()));
}

// Both switches are static on Message, so a setting lasts beyond the benchmark that made it. Each
// of our benchmarks therefore sets them before its loop.
void setDigest(bool on)
{
    Message::setCreateDigest(on);
    Message::setAuthentication(on);
}

std::string ourText(bool digest)
{
    setDigest(digest);
    Message message;
    fill(message, values());
    VlObjects::SoString out;
    message.writeToString(out);
    // Copies the text with its explicit length, because the SoString that owns it ends with this
    // function.
    return std::string(out.text(), static_cast<std::size_t>(out.length()));
}

void TressilTalkWrite(benchmark::State& state)
{
    setDigest(state.range(0) != 0);
    const Values& v = values();
    for (auto _ : state) {
        // The message and the output string are new in every iteration, so their construction and
        // destruction count, as creating and freeing the message does on the libdbus side.
        Message message;
        fill(message, v);
        VlObjects::SoString out;
        if (!message.writeToString(out))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(out.text());
    }
    state.SetItemsProcessed(state.iterations());
}

void TressilTalkRead(benchmark::State& state)
{
    const bool digest = state.range(0) != 0;
    // The input is written once, before the loop, with the same digest setting it will be read
    // with.
    const std::string text = ourText(digest);
    setDigest(digest);
    for (auto _ : state) {
        Message message;
        message.readFromString(text.c_str());
        // Checks the outcome, so that a message that was refused or cut short isn't reported as a
        // fast read.
        if (message.mBody.length() != 1024 || message.isRejected())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(message.mBody.text());
    }
    state.SetItemsProcessed(state.iterations());
}

// Appends the arguments as string, int64, uint64, array of string pairs, string. DBusDemarshal
// steps through them in this same order, so the two must change together. The caller owns the
// message and has to unref it.
DBusMessage* buildDBusMessage(const Values& v)
{
    DBusMessage* message = dbus_message_new_method_call("vn.kod19", "/vn/kod19", "vn.TressilTalk", v.type.c_str());
    dbus_message_set_destination(message, "vn.kod19");
    dbus_message_set_sender(message, "vn.srdhoardex19");
    // A connection normally assigns the serial on sending. None is involved here, so it is set by
    // hand, and the protocol doesn't allow 0.
    dbus_message_set_serial(message, static_cast<dbus_uint32_t>(v.serial));
    DBusMessageIter args;
    dbus_message_iter_init_append(message, &args);
    const char* responseRequest = v.responseRequest.c_str();
    // libdbus reads basic values through an untyped pointer with the width of the D-Bus type, so
    // the long is first copied into a 64-bit variable. For strings it expects the address of the
    // char pointer, not the pointer itself.
    const dbus_int64_t timeout = v.timeout;
    const dbus_uint64_t timestamp = 1700000000;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &responseRequest);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT64, &timeout);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT64, &timestamp);
    DBusMessageIter headers;
    // The array is opened with the signature of its elements. Each dict entry takes its types from
    // that, hence the nullptr below. A container must be closed before its parent iterator is used
    // again.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{ss}", &headers);
    for (int i = 0; i < kHeaderCount; ++i) {
        DBusMessageIter entry;
        dbus_message_iter_open_container(&headers, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        const char* name = v.names[i].c_str();
        const char* value = v.values[i].c_str();
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &name);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &value);
        dbus_message_iter_close_container(&headers, &entry);
    }
    dbus_message_iter_close_container(&args, &headers);
    const char* body = v.body.c_str();
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    return message;
}

void DBusMarshal(benchmark::State& state)
{
    const Values& v = values();
    for (auto _ : state) {
        DBusMessage* message = buildDBusMessage(v);
        char* buffer = nullptr;
        int length = 0;
        if (!dbus_message_marshal(message, &buffer, &length))
            state.SkipWithError("marshal failed");
        benchmark::DoNotOptimize(buffer);
        // The buffer belongs to the caller and has to go back through dbus_free. Both releases are
        // timed, as the destructors are in TressilTalkWrite.
        dbus_free(buffer);
        dbus_message_unref(message);
    }
    state.SetItemsProcessed(state.iterations());
}

void DBusDemarshal(benchmark::State& state)
{
    DBusMessage* built = buildDBusMessage(values());
    char* buffer = nullptr;
    int length = 0;
    dbus_message_marshal(built, &buffer, &length);
    dbus_message_unref(built);
    for (auto _ : state) {
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* message = dbus_message_demarshal(buffer, length, &error);
        if (message == nullptr) {
            // The error text is handed over before dbus_error_free releases it. There is no
            // message to read or unref, so the loop ends here.
            state.SkipWithError(error.message);
            dbus_error_free(&error);
            break;
        }
        // These pointers lead into the message's own storage and are good only until the unref at
        // the end of the iteration. The last slot is filled from the first argument.
        const char* fields[4] = {dbus_message_get_destination(message), dbus_message_get_sender(message),
            dbus_message_get_member(message), nullptr};
        dbus_uint32_t serial = dbus_message_get_serial(message);
        DBusMessageIter args;
        dbus_message_iter_init(message, &args);
        dbus_message_iter_get_basic(&args, &fields[3]);
        dbus_int64_t timeout = 0;
        dbus_uint64_t timestamp = 0;
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &timeout);
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &timestamp);
        dbus_message_iter_next(&args);
        DBusMessageIter headers;
        dbus_message_iter_recurse(&args, &headers);
        int count = 0;
        // The type becomes invalid once the array is used up, which ends the loop. An empty array
        // would skip it and leave count at 0.
        while (dbus_message_iter_get_arg_type(&headers) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry;
            dbus_message_iter_recurse(&headers, &entry);
            const char* name = nullptr;
            const char* value = nullptr;
            dbus_message_iter_get_basic(&entry, &name);
            dbus_message_iter_next(&entry);
            dbus_message_iter_get_basic(&entry, &value);
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(value);
            ++count;
            dbus_message_iter_next(&headers);
        }
        // Walking the array moved only the inner iterator. This one still stands on the array and
        // needs one step to reach the body.
        dbus_message_iter_next(&args);
        const char* body = nullptr;
        dbus_message_iter_get_basic(&args, &body);
        if (count != kHeaderCount || body == nullptr)
            state.SkipWithError("demarshal lost fields");
        benchmark::DoNotOptimize(fields);
        benchmark::DoNotOptimize(serial + timeout + timestamp);
        dbus_message_unref(message);
    }
    dbus_free(buffer);
    state.SetItemsProcessed(state.iterations());
}

// ArgName and Arg produce names such as "TressilTalkWrite/digest:0". RatioReporter looks the rates
// up by these exact strings, so renaming a benchmark means changing its table as well.
BENCHMARK(TressilTalkWrite)->ArgName("digest")->Arg(0)->Arg(1);
BENCHMARK(TressilTalkRead)->ArgName("digest")->Arg(0)->Arg(1);
BENCHMARK(DBusMarshal);
BENCHMARK(DBusDemarshal);

// Prints as the console does, then the ratios of our rates to libdbus's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            // The rate is there because each benchmark calls SetItemsProcessed. If a name is
            // reported more than once, the last rate replaces the earlier one.
            if (rate != run.counters.end())
                mRates[run.benchmark_name()] = rate->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const struct {
            const char* ours;
            const char* theirs;
            const char* label;
        } pairs[] = {
            {"TressilTalkWrite/digest:0", "DBusMarshal", "write, no digest"},
            {"TressilTalkWrite/digest:1", "DBusMarshal", "write, digest"},
            {"TressilTalkRead/digest:0", "DBusDemarshal", "read, no digest"},
            {"TressilTalkRead/digest:1", "DBusDemarshal", "read, digest"},
        };
        std::printf("\nmessages per second (ours / libdbus = ratio)\n");
        for (const auto& pair : pairs) {
            const auto ours = mRates.find(pair.ours);
            const auto theirs = mRates.find(pair.theirs);
            // A pair is left out when either side didn't run, for instance under a benchmark
            // filter, or when the divisor isn't positive. Rates of 300 000 and 200 000 print as
            // 1.50.
            if (ours == mRates.end() || theirs == mRates.end() || theirs->second <= 0)
                continue;
            std::printf("  %-18s %12.0f / %12.0f = %.2f\n", pair.label, ours->second, theirs->second,
                ours->second / theirs->second);
        }
    }

private:
    std::map<std::string, double> mRates;
};

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the run can be given the reporter above.
// Initialize removes the flags it knows, and anything left over ends the program with code 1.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
