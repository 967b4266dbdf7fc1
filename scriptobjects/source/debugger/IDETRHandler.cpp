/*
 * Routes endpoint messages to the backend by kind; kinds it does not know are answered 0.
 */
#include "IDETRHandler.h"

#include "IDEBackend.h"

namespace VlObjects {

long IDETRHandler::handleMessage(int kind, TressilTalk::Message& message, SoString* resultText)
{
    if (kind == kRequest) {
        SoString result;
        const long code = mBackend->processMessage(message, result);
        // Null means that the caller wants only the code.
        if (resultText != nullptr)
            *resultText = result;
        return code;
    }
    if (kind == kError)
        mBackend->setDisconnected();
    return 0;
}

}  // namespace VlObjects
