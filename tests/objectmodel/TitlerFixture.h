#pragma once

#include <string>

#include "ProjectFixture.h"
#include "base/HostLog.h"
#include "glyphsmith/MonitorMessages.h"
#include "glyphsmith/TitlerHost.h"
#include "kelcore/messaging/Station.h"
#include "kelcore/utility/StringConversion.h"
#include "lt/TitlerMessages.h"
#include "nql/SaveStyleMessage.h"

namespace objectmodeltest {

// Writes the titler's messages into the host log ("message" with the type and any text), so a
// test sees them in order with the calls around them.
class TitlerMessageLog : public kelcore::messaging::Listener {
public:
    TitlerMessageLog()
    {
        kelcore::messaging::AddListener(LT::kStation_TitleActivation, this);
        kelcore::messaging::AddListener(Glyphsmith::kStation_GSMonitorStation, this);
    }

    void ListenToMessage(kelcore::messaging::Message const& message) override
    {
        using kelcore::messaging::MessageCast;
        std::vector<std::string> args;
        if (auto const* changed = MessageCast<LT::TitlerTextAndStylePropertyChangedMessage>(message))
            args = {"TextAndStylePropertyChanged", kelcore::utility::UTF16toStdString(changed->mText)};
        else if (auto const* clicked = MessageCast<LT::TitlerStyleClickedMessage>(message))
            args = {"StyleClicked", kelcore::utility::UTF16toStdString(clicked->mText)};
        else if (MessageCast<LT::TitleModifiedMessage>(message))
            args = {"TitleModified"};
        else if (MessageCast<Glyphsmith::TitlerPropertyChangedMessage>(message))
            args = {"TitlerPropertyChanged"};
        else if (MessageCast<NQL::SaveStyleMessage>(message))
            args = {"SaveStyle"};
        else
            args = {"other"};
        host::HostLog::Instance().Record(kCall, args);
    }

    static constexpr char const* kCall = "message";
};

// The project of items.json bound as `project`, with a title open in the interactive titler
// and the titler object as `titler`; the titler's messages go into the host log.
class TitlerTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        OpenAndBind("items.json");
        OpenTitler(u"Title 01");
        ASSERT_EQ(Eval("var titler = project.activeTitler; titler !== null"), "true");
        host::HostLog::Instance().Clear();
    }

    static host::TitlerHost& Titler() { return host::TitlerHost::Instance(); }
    static host::model::TitlerSession& Session() { return *Titler().EditSession(); }
    static host::model::TitleProperties& Look() { return Session().properties; }

    static void OpenTitler(kelcore::UTF16String const& clip) { ASSERT_TRUE(Titler().Open(ClipNamed(clip).id)); }

    static std::vector<host::HostLog::Entry> Calls(std::string const& call)
    {
        return host::HostLog::Instance().EntriesOf(call);
    }
    static std::vector<std::vector<std::string>> Messages()
    {
        std::vector<std::vector<std::string>> messages;
        for (host::HostLog::Entry const& entry : Calls(TitlerMessageLog::kCall))
            messages.push_back(entry.args);
        return messages;
    }
    // The calls of the host log in order, without their arguments.
    static std::vector<std::string> CallNames()
    {
        std::vector<std::string> names;
        for (host::HostLog::Entry const& entry : host::HostLog::Instance().Entries())
            names.push_back(entry.call == TitlerMessageLog::kCall ? entry.args.at(0) : entry.call);
        return names;
    }

    TitlerMessageLog messages;
};

}  // namespace objectmodeltest
