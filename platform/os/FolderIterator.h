#pragma once
#include <string>

namespace vnos {

// Flat iteration over the entries of one folder ("." and ".." left out).
// A symbolic link is reported as what it is, never as the folder it may lead to.
class FolderIterator {
public:
    struct Entry {
        std::string name;
        bool isFolder = false;
    };
    enum Result { kEntry, kEnd, kError };

    explicit FolderIterator(const std::string& folder);
    ~FolderIterator();
    FolderIterator(const FolderIterator&) = delete;
    FolderIterator& operator=(const FolderIterator&) = delete;

    bool isOpen() const;
    // Fills entry and answers kEntry, or answers kEnd after the last entry, or kError.
    Result next(Entry& entry);

private:
    std::string mFolder;
    void* mStream;  // DIR*
};

}  // namespace vnos
