/*
 * Presents a text style as a master clip without media. The clip stores only the style's id and
 * asks the TitlerHost library for the name when needed, so a renamed style shows its new name. Its
 * lifetime follows an atomic reference count.
 */
#include "glyphsmith/StyleClip.h"

#include <algorithm>
#include <atomic>

#include "glyphsmith/TitlerHost.h"
#include "mk/IMasterClip.h"
#include "mk/IMedia.h"

namespace Glyphsmith {
namespace {

class StyleClip : public MK::IMasterClip {
public:
    explicit StyleClip(std::uint32_t id) : mId(id) {}

    void AddRef() const override { mCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const override
    {
        // fetch_sub returns the count before the decrease, so 1 means the last holder has left.
        // The acquire and release order lets the deleting thread see what other holders wrote
        // before letting go.
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    kelcore::Result QueryMap(kelcore::classref::InterfaceID const& id, void** out) override
    {
        *out = id == MK::IMasterClip::kInterfaceID ? static_cast<MK::IMasterClip*>(this) : nullptr;
        return *out ? 0 : kelcore::classref::kResult_NoSuchInterface;
    }
    kelcore::classref::Unknown* GetUnknown() override { return this; }

    kelcore::UTF16String GetName() const override
    {
        std::vector<host::model::TextStyle> const& styles = host::TitlerHost::Instance().Library().styles;
        auto const found = std::find_if(
            styles.begin(), styles.end(), [this](host::model::TextStyle const& style) { return style.id == mId; });
        return found == styles.end() ? kelcore::UTF16String() : found->name;
    }
    // A style is a look, not media.
    std::uint32_t GetMediaCount() const override { return 0; }
    MK::IMediaRef GetMediaAt(std::uint32_t) const override { return {}; }
    bool HasMedia(kelcore::utility::Guid const&) const override { return false; }
    kelcore::classref::InterfaceRef<kelcore::classref::Unknown> GetClip(
        kelcore::utility::Guid const&, std::uint32_t) const override
    {
        return {};
    }

private:
    // Private, so a clip cannot be put on the stack or deleted past its count.
    ~StyleClip() override = default;

    std::uint32_t const mId;
    mutable std::atomic<unsigned> mCount {0};
};

}  // namespace

MK::IMasterClipRef ClipOfStyle(std::uint32_t id)
{
    // The id is not checked: an unknown one gives a clip with an empty name.
    // GetMasterClipForStyleId tests the id first. Each call makes a new clip, so two clips of one
    // style are different objects.
    return MK::IMasterClipRef(new StyleClip(id));
}

}  // namespace Glyphsmith
