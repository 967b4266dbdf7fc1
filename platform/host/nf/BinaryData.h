#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NF {

// A buffer of bytes that the host's components write their data into.
class BinaryData {
public:
    bool IsEmpty() const { return mBytes.empty(); }
    std::size_t Size() const { return mBytes.size(); }
    std::vector<std::uint8_t> const& Bytes() const { return mBytes; }
    void Assign(std::string const& bytes) { mBytes.assign(bytes.begin(), bytes.end()); }
    std::string AsString() const { return std::string(mBytes.begin(), mBytes.end()); }

private:
    std::vector<std::uint8_t> mBytes;
};

}  // namespace NF
