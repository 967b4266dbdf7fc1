#include "model/ProjectFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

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

// Used only to say where a text the fast parser refused goes wrong, which that parser does not
// tell: the syntax error with its line and column, or the place of a whole number beyond 64 bits
// (which this parser would read as a double). Nothing is built; the parser keeps its own stack,
// so a deep text costs no recursion.
class SyntaxCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, string_t const& literal) override
    {
        if (literal.find_first_of(".eE") == std::string::npos) {
            mError = PlaceText() + "is a whole number beyond 64 bits";
            return false;
        }
        return Value();
    }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Enter(false); }
    bool key(string_t& name) override
    {
        mPlace.back().key = name;
        return true;
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(true); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error) override
    {
        mError = std::string("not JSON: ") + error.what();
        return false;
    }

    std::string const& Error() const { return mError; }

private:
    struct Level {
        bool list;
        std::string key;        // of the member being read, in an object
        std::size_t index = 0;  // of the entry being read, in a list
    };

    bool Enter(bool list)
    {
        mPlace.push_back({list, {}});
        return true;
    }
    bool Leave()
    {
        mPlace.pop_back();
        return Value();
    }
    // A value ended: the next one in a list has the next index.
    bool Value()
    {
        if (!mPlace.empty() && mPlace.back().list)
            ++mPlace.back().index;
        return true;
    }
    std::string PlaceText() const
    {
        std::string text;
        for (Level const& level : mPlace) {
            if (level.list)
                text += "[" + std::to_string(level.index) + "]";
            else
                text += (text.empty() ? "" : ".") + level.key;
        }
        return text.empty() ? text : text + ": ";
    }

    std::vector<Level> mPlace;
    std::string mError;
};

// What is wrong with a text the fast parser refused.
std::string RefusedText(std::string const& text, simdjson::error_code error)
{
    SyntaxCheck check;
    nlohmann::json::sax_parse(text, &check);
    return check.Error().empty() ? std::string("not JSON: ") + simdjson::error_message(error) : check.Error();
}

// The document of a text, in parser; refused when it is no JSON, or larger or nested deeper than
// the limits.
Json ParseDocument(std::string const& text, simdjson::dom::parser& parser)
{
    if (text.size() > ProjectFile::kMaxBytes)
        Refuse("the text is " + kTooLarge);
    if (simdjson::error_code const error = parser.allocate(text.size(), ProjectFile::kMaxNesting))
        Refuse(std::string("cannot read the text: ") + simdjson::error_message(error));
    auto const document = parser.parse(text);
    if (document.error() == simdjson::DEPTH_ERROR)
        Refuse("lists and objects are nested deeper than " + std::to_string(ProjectFile::kMaxNesting) + " levels");
    if (document.error())
        Refuse(RefusedText(text, document.error()));
    return document.value_unsafe();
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
    simdjson::dom::parser parser;
    ProjectFileReader reader(model, path);
    ProjectState state = reader.Read(ParseDocument(text, parser));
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
        simdjson::dom::parser parser;
        ProjectFileReader reader(HostModel::Instance(), path);
        reader.Read(ParseDocument(ReadRegularFile(path), parser));
        return true;
    } catch (ProjectFileError const&) {
        return false;
    }
}

TitleTemplate ProjectFile::ReadTitleTemplate(std::string const& path)
{
    simdjson::dom::parser parser;
    return ProjectFileReader::ReadTitleTemplate(ParseDocument(ReadRegularFile(path), parser));
}

void ProjectFile::Write(ProjectState const& state, HostModel const& model, std::string const& path)
{
    FileReplacer::Replace(path, Format(state, model));
}

}  // namespace host::model
