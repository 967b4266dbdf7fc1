#pragma once

#include <string>
#include <vector>

namespace kelcore::debug {

// One failed contract, as reported to BreakAfterContractDialog.
struct ContractViolation {
    std::string condition;
    std::string file;
    std::string function;
    int line = 0;
};

// Reports a failed contract. There is no dialog and no console output in this process: the
// report is kept in a process-wide list (thread-safe) that tests read and clear.
void BreakAfterContractDialog(char const* condition, char const* file, char const* function, int line);

std::vector<ContractViolation> ContractViolations();
void ClearContractViolations();

inline constexpr char const kInputContractViolationKey[]
    = "$$$/kelcore/utility/Error/Contract/InputContractViolation=An input contract violation has occurred!";

// An input contract: when ok is false, reports the violation and then throws the core's
// input-contract error (config::ThrowError level 0, kInputContractViolationKey, 105, 25, true).
void CheckInputContract(bool ok, char const* condition, char const* file, char const* function, int line);

}  // namespace kelcore::debug
