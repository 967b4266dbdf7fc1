/*
 * Records broken contracts in a process-wide list that can be read back and cleared.
 * CheckInputContract is the throwing route: it adds a record and then raises the error, whereas
 * BreakAfterContractDialog only records and returns.
 */
#include "kelcore/debug/Contract.h"

#include <mutex>

#include "kelcore/config/Error.h"

namespace kelcore::debug {
namespace {

struct ViolationList {
    std::mutex mutex;
    std::vector<ContractViolation> records;
};

ViolationList& List()
{
    static ViolationList* list = new ViolationList;  // outlives every static that reports
    return *list;
}

std::string OrEmpty(char const* text)
{
    // Building a std::string from a null pointer is undefined, so null becomes an empty text.
    return text ? text : "";
}

}  // namespace

void BreakAfterContractDialog(char const* condition, char const* file, char const* function, int line)
{
    ViolationList& list = List();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.records.push_back({OrEmpty(condition), OrEmpty(file), OrEmpty(function), line});
}

std::vector<ContractViolation> ContractViolations()
{
    ViolationList& list = List();
    std::lock_guard<std::mutex> lock(list.mutex);
    return list.records;
}

void ClearContractViolations()
{
    ViolationList& list = List();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.records.clear();
}

void CheckInputContract(bool ok, char const* condition, char const* file, char const* function, int line)
{
    if (ok)
        return;
    // Recorded before the throw, so the violation stays in the list even when a caller catches the
    // exception.
    BreakAfterContractDialog(condition, file, function, line);
    config::ThrowError(0, kInputContractViolationKey, 105, 25, true);
}

}  // namespace kelcore::debug
