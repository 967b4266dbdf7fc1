#include "RowCatalogue.h"

#include <mutex>
#include <utility>

namespace KVR::DOM {
namespace {

struct Entry {
    void const* row;
    RowCatalogue::View view;
};

// Made on first use, since rows add themselves while the program's statics are made.
std::vector<Entry>& Entries()
{
    static std::vector<Entry>* entries = new std::vector<Entry>;
    return *entries;
}

std::mutex& EntriesMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

}  // namespace

void RowCatalogue::Add(void const* row, View view)
{
    std::lock_guard<std::mutex> lock(EntriesMutex());
    Entries().push_back({row, view});
}

std::vector<CataloguedRow> RowCatalogue::Rows()
{
    std::lock_guard<std::mutex> lock(EntriesMutex());
    std::vector<CataloguedRow> rows;
    rows.reserve(Entries().size());
    for (Entry const& entry : Entries())
        rows.push_back(entry.view(entry.row));
    return rows;
}

}  // namespace KVR::DOM
