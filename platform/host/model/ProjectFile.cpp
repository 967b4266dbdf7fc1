#include "model/ProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "model/FileReplacer.h"
#include "model/HostModel.h"
#include "model/ProjectFileReader.h"

namespace host::model {
namespace {

using Json = ProjectFileReader::Json;

[[noreturn]] void Refuse(std::string const& what)
{
    throw ProjectFileError("project file: " + what);
}

std::string const kTooLarge = "larger than " + std::to_string(ProjectFile::kMaxBytes) + " bytes";

// Builds the document as the library's own parser does, refusing lists and objects nested
// deeper than the limit as they start. (The library's parser with a callback would do the same,
// but it takes time in proportion to an object's size at every end of one, which is quadratic.)
class DepthLimitedParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using Base::Base;

    bool start_object(std::size_t length)
    {
        Enter();
        return Base::start_object(length);
    }
    bool end_object()
    {
        --mDepth;
        return Base::end_object();
    }
    bool start_array(std::size_t length)
    {
        Enter();
        return Base::start_array(length);
    }
    bool end_array()
    {
        --mDepth;
        return Base::end_array();
    }

private:
    void Enter()
    {
        if (mDepth++ >= ProjectFile::kMaxNesting)
            Refuse("lists and objects are nested deeper than " + std::to_string(ProjectFile::kMaxNesting) + " levels");
    }

    int mDepth = 0;  // of the list or object that starts next: 0 for the document's own
};

// The document of a text; refused when it is no JSON, or larger or nested deeper than the limits.
Json ParseDocument(std::string const& text)
{
    if (text.size() > ProjectFile::kMaxBytes)
        Refuse("the text is " + kTooLarge);
    Json document;
    DepthLimitedParser parser(document);
    try {
        Json::sax_parse(text, &parser);
    } catch (Json::exception const& error) {
        Refuse(std::string("not JSON: ") + error.what());
    }
    return document;
}

std::string ErrorText(int error)
{
    return std::system_category().message(error);
}

// Only regular files are read: a folder, a FIFO (which would wait for a writer), a device (which
// may never end) or a socket is refused, as is a file larger than the limit.
void ExpectReadable(struct stat const& info, std::string const& path)
{
    if (S_ISDIR(info.st_mode))
        Refuse(path + " is a folder");
    if (!S_ISREG(info.st_mode))
        Refuse(path + " is not a regular file");
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > ProjectFile::kMaxBytes)
        Refuse(path + " is " + kTooLarge);
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string ReadRegularFile(std::string const& path)
{
    // Looked at before it is opened, so that a device is not even opened, and again on the open
    // descriptor, since the path may name another file by then. Opened without blocking, so that
    // a FIFO put there in between cannot hold the open up either.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        Refuse("cannot open " + path + ": " + ErrorText(errno));
    ExpectReadable(info, path);
    Descriptor const file {::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        Refuse("cannot open " + path + ": " + ErrorText(errno));
    if (::fstat(file.fd, &info) != 0)
        Refuse("cannot read " + path + ": " + ErrorText(errno));
    ExpectReadable(info, path);
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t const count = ::read(file.fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Refuse("cannot read " + path + ": " + ErrorText(errno));
        if (count == 0)
            break;
        // The file may have grown since it was looked at.
        if (text.size() + static_cast<std::size_t>(count) > ProjectFile::kMaxBytes)
            Refuse(path + " is " + kTooLarge);
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

}  // namespace

ProjectState ProjectFile::Parse(std::string const& text, HostModel& model, std::string const& path)
{
    Json const document = ParseDocument(text);
    ProjectFileReader reader(model, path);
    ProjectState state = reader.Read(document);
    if (reader.Modules())
        model.SetModules(*reader.Modules());
    if (reader.Catalogue())
        model.SetCatalogue(*reader.Catalogue());
    if (reader.Analysis())
        model.SetAnalysis(*reader.Analysis());
    return state;
}

ProjectState ProjectFile::Read(std::string const& path, HostModel& model)
{
    return Parse(ReadRegularFile(path), model, path);
}

bool ProjectFile::IsProjectFile(std::string const& path)
{
    try {
        ProjectFileReader reader(HostModel::Instance(), path);
        reader.Read(ParseDocument(ReadRegularFile(path)));
        return true;
    } catch (ProjectFileError const&) {
        return false;
    }
}

void ProjectFile::Write(ProjectState const& state, HostModel const& model, std::string const& path)
{
    FileReplacer::Replace(path, Format(state, model));
}

}  // namespace host::model
