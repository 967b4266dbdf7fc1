/*
 * Presents the host model's media catalogue through the VCW interfaces. A caller starts at
 * GetVCWManager, gets a media record by id, and passes the record's tag ids to the depot to learn
 * their names. The manager and the depot look things up in the model at each call, while the media
 * and tag objects they return are copies.
 */
#include "vcw/VCWManager.h"

#include <boost/make_shared.hpp>

#include "mk/views/ModelView.h"
#include "model/HostModel.h"

namespace VCW {
namespace {

using host::model::HostModel;

// Owns its copy of the record, so it stays readable, with its old values, after the catalogue
// changes.
class MediaRecord : public IVCWMedia {
public:
    explicit MediaRecord(host::model::MediaCatalogue::Media record) : mRecord(std::move(record)) {}
    std::vector<std::uint32_t> GetTagIDs() const override { return mRecord.tags; }
    std::string GetXMPPath() const override { return mRecord.xmpPath; }
    kelcore::UTF16String GetFilePath() const override { return mRecord.filePath; }

private:
    host::model::MediaCatalogue::Media mRecord;
};

class TagInfo : public IVCWTagInfo {
public:
    explicit TagInfo(kelcore::UTF16String name) : mName(std::move(name)) {}
    kelcore::UTF16String GetName() const override { return mName; }

private:
    kelcore::UTF16String mName;
};

class TagDepot : public host::views::CountedView<IVCWTagDepot> {
public:
    TagDepot() : CountedView(host::model::kNoEntry) {}
    boost::shared_ptr<IVCWTagInfo> GetTagInfo(std::uint32_t tagID) const override
    {
        auto const& names = HostModel::Instance().Catalogue().tagNames;
        auto const found = names.find(tagID);
        // A tag id on a media record need not have a name here, so callers test for null.
        return found == names.end() ? nullptr : boost::make_shared<TagInfo>(found->second);
    }
};

class Manager : public host::views::CountedView<IVCWManager> {
public:
    Manager() : CountedView(host::model::kNoEntry) {}
    boost::shared_ptr<IVCWMedia> GetMedia(std::uint32_t mediaID) const override
    {
        auto const& media = HostModel::Instance().Catalogue().media;
        auto const found = media.find(mediaID);
        return found == media.end() ? nullptr : boost::make_shared<MediaRecord>(found->second);
    }
    kelcore::classref::InterfaceRef<IVCWTagDepot> GetTagDepot() const override
    {
        // Each call makes a new depot; it adds no state of its own, so depots are interchangeable.
        return kelcore::classref::InterfaceRef<IVCWTagDepot>(new TagDepot);
    }
};

}  // namespace

kelcore::classref::InterfaceRef<IVCWManager> GetVCWManager()
{
    // Availability is tested only here; a manager handed out earlier goes on reading the
    // catalogue.
    if (!HostModel::Instance().Catalogue().available)
        return {};
    return kelcore::classref::InterfaceRef<IVCWManager>(new Manager);
}

}  // namespace VCW
