#pragma once
#include "VlCore/String.h"

namespace VlScript {

// The engine's parser settings (asked for with the code 'pars').
class ParserAPI {
public:
    virtual ~ParserAPI();
    // Folders searched for included files, separated by ';'. Stored and reported: the engine
    // has no include directive of its own.
    virtual VlCore::String getIncludePath() const = 0;
    virtual void setIncludePath(VlCore::String const& path) = 0;
};

constexpr unsigned kParserAPI = 0x70617273;  // 'pars'

}  // namespace VlScript
