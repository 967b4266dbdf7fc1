#include "kitvault/PresetCompiler.h"

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "mk/views/ModelView.h"
#include "model/FileReplacer.h"
#include "model/ProjectFile.h"
#include "nql/RenderProgressDlg.h"

namespace host {
namespace {

// Writes a small file that says what was rendered, so the export is visible.
class BatchOperation : public views::CountedView<YRL::IBatchOperation> {
public:
    BatchOperation(std::string path, bool compile)
        : CountedView(model::kNoEntry), mPath(std::move(path)), mCompile(compile)
    {
    }

    bool Run() override
    {
        HostLog::Instance().Record("YRL::IBatchOperation::Run", {mPath});
        try {
            model::FileReplacer::Replace(
                mPath, std::string("rendered export") + (mCompile ? " (compiled)" : "") + "\n");
            return true;
        } catch (model::ProjectFileError const& error) {
            HostLog::Instance().Record("YRL::IBatchOperation::Run failed", {error.what()});
            return false;
        }
    }

private:
    std::string const mPath;
    bool const mCompile;
};

class PresetCompiler : public views::CountedView<Kitvault::IPresetCompiler> {
public:
    PresetCompiler() : CountedView(model::kNoEntry) {}

    YRL::IBatchOperationRef CreateBatchOperation(
        kelcore::UTF16String const& fileName, bool compile, std::int32_t flags) override
    {
        std::string const path = kelcore::utility::UTF16toStdString(fileName);
        HostLog::Instance().Record("Kitvault::IPresetCompiler::CreateBatchOperation",
            {path, compile ? "true" : "false", std::to_string(flags)});
        if (!ExportMachinery::Instance().batchOperationPresent)
            return {};
        return YRL::IBatchOperationRef(new BatchOperation(path, compile));
    }
};

}  // namespace

ExportMachinery& ExportMachinery::Instance()
{
    static auto* machinery = new ExportMachinery;
    return *machinery;
}

}  // namespace host

namespace Kitvault {

IPresetCompilerRef GetPresetCompiler(IPresetItemRef const& item, bool)
{
    if (!item || !host::ExportMachinery::Instance().compilerPresent)
        return {};
    return IPresetCompilerRef(new host::PresetCompiler);
}

}  // namespace Kitvault

namespace NQL {

bool RenderProgressDlg::DoRenderProgressDlg(YRL::IBatchOperationRef const& operation)
{
    host::HostLog::Instance().Record("NQL::RenderProgressDlg::DoRenderProgressDlg");
    return operation && operation->Run();
}

}  // namespace NQL
