/*
 * Remembers what the UI shows and broadcasts it. ShowContext stores the context before announcing
 * it, and AnnounceContext repeats the stored value, which DocumentManager uses after a project
 * change.
 */
#include "tvn/Application.h"

#include "filesupport/File.h"
#include "kelcore/messaging/Station.h"
#include "tvn/Stations.h"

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

void Application::ShowContext(IPodContextID context)
{
    mContext = context;
    AnnounceContext();
}

void Application::AnnounceContext() const
{
    // Tests for presence, not value: a context of 0 is still announced.
    if (!mContext)
        return;
    IPodContextChangeMessage message;
    message.mContext = *mContext;
    kelcore::messaging::BroadcastMessage(kStation_IPodContext, message);
}

}  // namespace TVN
