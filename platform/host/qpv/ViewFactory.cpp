/*
 * Keeps the open views by value in a map behind one never-destroyed instance.
 */
#include "qpv/ViewFactory.h"

namespace QPV {

ViewFactory& ViewFactory::Instance()
{
    static ViewFactory* factory = new ViewFactory;
    return *factory;
}

View* ViewFactory::GetView(ViewID id)
{
    auto const found = mViews.find(id);
    return found == mViews.end() ? nullptr : &found->second;
}

void ViewFactory::OpenView(ViewID id, TVN::Commander* uiObject)
{
    // Replacing assigns into the existing entry, so a pointer from an earlier GetView then gives
    // the new UI object.
    mViews.insert_or_assign(id, View(uiObject));
}

void ViewFactory::CloseView(ViewID id)
{
    // Pointers from GetView to this view dangle afterwards; an unknown id is ignored.
    mViews.erase(id);
}

}  // namespace QPV
