/*
 * Stands for the panel with one handler object, whose existence is what IsOpen reports.
 */
#include "app/EffectControlsPanel.h"

#include <memory>

#include "base/Reactions.h"
#include "glyphsmith/TitlerHost.h"
#include "nql/HandlerIDs.h"

namespace host {
namespace {

std::unique_ptr<NQL::Handler>& TheHandler()
{
    static auto* handler = new std::unique_ptr<NQL::Handler>;
    return *handler;
}

}  // namespace

void EffectControlsPanel::Open()
{
    // Opening again replaces the handler; the new one is built before the old one is destroyed, so
    // for a moment both exist.
    TheHandler() = std::make_unique<NQL::Handler>(NQL::kEffectControlsHandlerID, "effect controls");
    Reactions::Command close;
    close.effect = [] { TitlerHost::Instance().Close(); };
    Reactions::Instance().OnCommand(kCloseTitlerCommand, close);
}

void EffectControlsPanel::Close()
{
    TheHandler().reset();
}

bool EffectControlsPanel::IsOpen()
{
    return TheHandler() != nullptr;
}

}  // namespace host
