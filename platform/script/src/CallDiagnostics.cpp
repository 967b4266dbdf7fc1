/*
 * Passes diagnostic text to one atomically held sink, loaded once per report; text is dropped
 * while none is set.
 */
#include "VlCore/CallDiagnostics.h"

#include <atomic>

namespace VlCore {
namespace {

std::atomic<CallDiagnosticSink> gSink {nullptr};

}  // namespace

void SetCallDiagnosticSink(CallDiagnosticSink sink)
{
    gSink.store(sink);
}

void ReportCallDiagnostic(std::string const& text)
{
    if (CallDiagnosticSink const sink = gSink.load())
        sink(text);
}

}  // namespace VlCore
