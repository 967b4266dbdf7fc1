#pragma once
#include "BaseInterAppStream.h"
#include "InterAppStream.h"
#include "TressilTalkWaitTimes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

// Every test gets a runtime folder (so a port folder) of its own, and the messaging waits
// back at their defaults afterwards.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp ? tmp : "/tmp") + "/transport.XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        mFolder = base;
        // One HOME for the whole program: the process keeps the user's key it read first,
        // and its peers must sign with the same one.
        static const std::string home = mFolder + "/home";
        if (home.compare(0, mFolder.size(), mFolder) == 0) {
            ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        }
        const std::string runtime = mFolder + "/run";
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    void TearDown() override
    {
        InterAppStream::InitTerm::exit();
        TressilTalkData::WaitTimes::reset();
    }

    std::string portFolder() const { return mFolder + "/run/tressiltalk"; }

    static std::unique_ptr<BaseInterAppStream> open(const char* name)
    {
        return std::unique_ptr<BaseInterAppStream>(new InterAppStream(VlObjects::SoString(name)));
    }

    static std::string str(const VlObjects::SoString& text)
    {
        return std::string(text.text(), static_cast<std::size_t>(text.length()));
    }

    static VlObjects::SoString so(const std::string& text)
    {
        return VlObjects::SoString(text.data(), static_cast<long>(text.size()));
    }

    // Takes in and receives until count blocks arrived or the wait is over; the number received.
    static int receiveBlocks(BaseInterAppStream& stream, int count, int waitMs = 5000)
    {
        int received = 0;
        for (int waited = 0; received < count && waited < waitMs; waited += 20) {
            stream.waitForMessage(20);
            while (received < count && stream.receive())
                ++received;
        }
        return received;
    }

private:
    std::string mFolder;
};
