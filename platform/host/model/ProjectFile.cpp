#include "model/ProjectFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "model/HostModel.h"
#include "model/ProjectFileReader.h"

namespace host::model {

ProjectState ProjectFile::Parse(std::string const& text, HostModel& model, std::string const& path)
{
    ProjectFileReader::Json document;
    try {
        document = ProjectFileReader::Json::parse(text);
    } catch (ProjectFileReader::Json::exception const& error) {
        throw ProjectFileError(std::string("project file: not JSON: ") + error.what());
    }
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
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ProjectFileError("project file: cannot open " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), model, path);
}

bool ProjectFile::IsProjectFile(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    ProjectFileReader::Json const document = ProjectFileReader::Json::parse(file, nullptr, false);
    return document.is_object() && document.value("format", "") == "vn-project";
}

void ProjectFile::Write(ProjectState const& state, HostModel const& model, std::string const& path)
{
    if (path.empty())
        throw ProjectFileError("project file: no path to write to");
    std::string const text = Format(state, model);
    std::string const temporary = path + ".saving";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            throw ProjectFileError("project file: cannot write " + temporary);
        file << text;
        file.flush();
        if (!file) {
            file.close();
            std::remove(temporary.c_str());
            throw ProjectFileError("project file: cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw ProjectFileError("project file: cannot replace " + path);
    }
}

}  // namespace host::model
