// Where the scripting core tells its embedder why a member call failed, in words for a person.
#pragma once

#include <string>

namespace VlCore {

// The embedder's receiver of the texts ("name: called on an object of another class"); none by
// default. The texts are for people: scripts see the error codes, unchanged.
using CallDiagnosticSink = void (*)(std::string const& text);

void SetCallDiagnosticSink(CallDiagnosticSink sink);
// Hands the text to the sink, if there is one.
void ReportCallDiagnostic(std::string const& text);

}  // namespace VlCore
