// Every member row of the object model's classes, gathered as the tables are made, for the API reference.
#pragma once

#include <string>
#include <vector>

#include "MemberDescription.h"

namespace KVR::DOM {

// What the reference shows of one row.
struct CataloguedRow {
    std::string className;  // the native class, "KVR::DOM::TrackObject"
    std::string name;       // the script name
    bool isMethod;
    KVR::Engine::binders::MemberDescription description;
    std::vector<std::string> parameterNames;  // empty entries where the row names none
};

// The rows of every table of the program, in the order the tables were made. A row adds itself
// when it is made (the tables are made before main), so a table needs nothing more to be listed.
class RowCatalogue {
public:
    using View = CataloguedRow (*)(void const* row);

    static void Add(void const* row, View view);
    static std::vector<CataloguedRow> Rows();
};

}  // namespace KVR::DOM
