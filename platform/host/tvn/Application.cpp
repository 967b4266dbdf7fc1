#include "tvn/Application.h"

#include "filesupport/File.h"

namespace TVN {

Application& Application::Instance()
{
    static Application* application = new Application;
    return *application;
}

Application::Application() : Commander("application") {}

kelcore::UTF16String Application::GetApplicationPath() const
{
    return kelcore::filesupport::commondirs::MainExecutableFile().FullPath();
}

}  // namespace TVN
