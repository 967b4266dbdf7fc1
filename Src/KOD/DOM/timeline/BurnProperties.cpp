#include "lt/ScriptActions/ExportRecords.h"

namespace LT::ScriptActions {

// The scripting layer's view of what a share export produced; the texts are not interpreted.
void BurnProperties::GetBurnProperties(kelcore::UTF16String& out) const
{
    out = u"FileSize:" + mFileSize + u"," + u"FileDuration:" + mFileDuration;
}

}  // namespace LT::ScriptActions
