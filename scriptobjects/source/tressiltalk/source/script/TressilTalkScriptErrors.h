#pragma once

// Codes the script classes of messaging answer a dispatched message with; their texts are
// the scripting core's.
namespace TressilTalkScriptErrors {

// "Function expected": no script function takes the message.
const long kNoScriptHandler = 24;
// "Operation not supported": the handler has no engine to run in.
const long kNoEngine = 32;

}  // namespace TressilTalkScriptErrors
