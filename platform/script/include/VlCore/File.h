#pragma once
#include <cstdio>
#include "VlCore/FileSpec.h"

namespace VlCore {

// The core's file reader and writer; texts are UTF-8 on disk.
class File {
public:
    explicit File(FileSpec const& location) : mSpec(location) {}
    ~File() { close(); }
    File(File const&) = delete;
    File& operator=(File const&) = delete;

    // Modes as fopen takes them ("r", "w", "a"); 0 on success.
    int open(char const* mode);
    bool isOpen() const { return mFile != nullptr; }
    void close();

    // Reads the next line without its line end; false at the end of the file.
    bool readLine(String& line);
    // Reads everything from the current position; 0 on success.
    int readAll(String& text);
    int readBytes(std::string& bytes);
    int write(String const& text);

    FileSpec const& getSpec() const { return mSpec; }

private:
    FileSpec mSpec;
    std::FILE* mFile = nullptr;
};

}  // namespace VlCore
