/*
 * Turns a preset's description entries into an operation that writes a small text file about the
 * export. GetPresetCompiler reads the entries from the item, and the compiler passes a copy to
 * each operation it makes. The project is not read until Run is called. The two ExportMachinery
 * switches decide whether a compiler and an operation can be had.
 */
#include "kitvault/PresetCompiler.h"

#include <string>
#include <utility>

#include "base/HostLog.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/ScriptClips.h"
#include "mk/views/ModelView.h"
#include "model/FileReplacer.h"
#include "model/HostModel.h"
#include "model/ProjectFile.h"

namespace Kitvault {
namespace {

using kelcore::utility::UTF16toStdString;

// The export of the active sequence: a small file naming what was exported and how.
class ExportOperation : public host::views::CountedView<YRL::IBatchOperation> {
public:
    ExportOperation(DescriptionEntries entries, std::string output, bool flag)
        : CountedView(host::model::kNoEntry), mEntries(std::move(entries)), mOutput(std::move(output)), mFlag(flag)
    {
    }

    bool Run() override
    {
        // Looked up when the operation runs, not when it is made, so a sequence activated in
        // between is the one exported.
        host::model::EntryId const sequence = LT::script::ActiveSequence();
        if (sequence == host::model::kNoEntry) {
            host::HostLog::Instance().Record("YRL::IBatchOperation::Run", {mOutput, "no active sequence"});
            return false;
        }
        // For a sequence "Main" and the entry (Format, H.264) the lines are "sequence: Main",
        // "Format: H.264" and "flag: true" or "flag: false".
        std::string text = "sequence: "
            + UTF16toStdString(host::model::HostModel::Instance().Project()->sequences.at(sequence).name) + "\n";
        for (auto const& entry : mEntries)
            text += UTF16toStdString(entry.first) + ": " + UTF16toStdString(entry.second) + "\n";
        text += std::string("flag: ") + (mFlag ? "true" : "false") + "\n";
        try {
            // Only a ProjectFileError becomes a false answer; other exceptions reach the caller.
            host::model::FileReplacer::Replace(mOutput, text);
        } catch (host::model::ProjectFileError const& error) {
            // The export did not finish; the host tells why.
            host::HostLog::Instance().Record("YRL::IBatchOperation::Run", {mOutput, error.what()});
            return false;
        }
        host::HostLog::Instance().Record("YRL::IBatchOperation::Run", {mOutput, "finished"});
        return true;
    }

private:
    DescriptionEntries const mEntries;
    std::string const mOutput;
    bool const mFlag;
};

class PresetCompiler : public host::views::CountedView<IPresetCompiler> {
public:
    explicit PresetCompiler(DescriptionEntries entries)
        : CountedView(host::model::kNoEntry), mEntries(std::move(entries))
    {
    }

    YRL::IBatchOperationRef CreateBatchOperation(
        kelcore::UTF16String const& output, bool flag, std::int32_t flags) override
    {
        host::HostLog::Instance().Record("Kitvault::IPresetCompiler::CreateBatchOperation",
            {UTF16toStdString(output), flag ? "true" : "false", std::to_string(flags)});
        // Asked on each call, so the switch also affects compilers handed out earlier.
        if (!host::ExportMachinery::Instance().batchOperationPresent)
            return {};
        // The operation owns its copy of the entries and does not need the compiler to stay alive.
        return YRL::IBatchOperationRef(new ExportOperation(mEntries, UTF16toStdString(output), flag));
    }

private:
    DescriptionEntries const mEntries;
};

}  // namespace

IPresetCompilerRef GetPresetCompiler(IPresetItemRef const& item, bool flag)
{
    host::HostLog::Instance().Record(
        "Kitvault::GetPresetCompiler", {item ? "item" : "(none)", flag ? "true" : "false"});
    // An empty item must be turned away here, before GetDescription is called through it.
    if (!item || !host::ExportMachinery::Instance().compilerPresent)
        return IPresetCompilerRef();
    // Every preset of the library exports: its entries say how.
    DescriptionEntries entries;
    item->GetDescription(entries);
    return IPresetCompilerRef(new PresetCompiler(std::move(entries)));
}

}  // namespace Kitvault

namespace host {

ExportMachinery& ExportMachinery::Instance()
{
    static auto* machinery = new ExportMachinery;
    return *machinery;
}

}  // namespace host
