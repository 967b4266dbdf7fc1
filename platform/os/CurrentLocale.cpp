/*
 * Reduces the first non-empty locale variable to its language and region, and stops there even
 * when it names "C".
 */
#include "CurrentLocale.h"

#include <cstdlib>
#include <cstring>

namespace vnos {

std::string CurrentLocale::identifier()
{
    static const char* const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : kVariables) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        // "de_DE.UTF-8" is cut at the dot and gives "de_DE".
        std::string name(value, std::strcspn(value, ".@"));
        if (name.empty() || name == "C" || name == "POSIX")
            return std::string();
        return name;
    }
    return std::string();
}

}  // namespace vnos
