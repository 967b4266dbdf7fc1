// Scripts that ask about or open project files the reader refuses: app.isDocument answers false
// and kod.openProject fails as for a missing file, the open project stays, nothing crashes or
// waits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "RootFixture.h"
#include "model/ProjectFile.h"

namespace objectmodeltest {
namespace {

using Clock = std::chrono::steady_clock;

// Opens the FIFO for writing, and closes it, once the wait is over: a reader that opened it and
// waits for a writer (the fault this guards against) then ends, and the test sees how long it
// took instead of hanging.
class FifoRelease {
public:
    FifoRelease(std::string path, std::chrono::seconds wait)
        : mThread([this, path = std::move(path), until = Clock::now() + wait] {
            while (!mStop.load() && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!mStop.load()) {
                int const fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~FifoRelease()
    {
        mStop.store(true);
        mThread.join();
    }

private:
    std::atomic<bool> mStop {false};
    std::thread mThread;
};

class HostileProjectFileTest : public RootTest {
protected:
    void SetUp() override
    {
        RootTest::SetUp();
        folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/hostile";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        RootTest::TearDown();
    }
    std::string Write(std::string const& name, std::string const& text) const
    {
        std::string const path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string folder;
};

std::string Project(std::string const& members)
{
    return R"({"format": "vn-project", "version": 1, "name": "Hostile", )" + members + "}";
}

TEST_F(HostileProjectFileTest, FilesTheReaderRefusesAreNoDocumentsAndDoNotOpen)
{
    std::string deepBins = R"("bins": )";
    for (int i = 0; i < 50000; ++i)
        deepBins += R"([{"bin": "b", "items": )";
    deepBins += "[]";
    for (int i = 0; i < 50000; ++i)
        deepBins += "}]";
    std::string const fifo = folder + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder.json");
    std::vector<std::string> const paths = {
        Write("format.json", R"({"format": 1, "version": 1})"),
        Write("null.json", R"({"format": null})"),
        Write("type.json", Project(R"("clips": [{"key": "a", "duration": "long"}])")),
        Write("range.json", Project(R"("clips": [{"key": "a", "video": {"width": -1}}])")),
        // A clip item without its clip: every read of kod.project.sequence failed with error 20.
        Write("clipless.json",
            Project(R"("sequences": [{"name": "S", "videoTracks": [{"items": [{"kind": "clip"}]}]}])")),
        Write("overlap.json", Project(R"("clips": [{"key": "a"}], "sequences": [{"videoTracks": [{"items":
            [{"clip": "a", "start": 0, "end": 10}, {"clip": "a", "start": 5, "end": 15}]}]}])")),
        Write("deep.json", Project(deepBins)),
        folder + "/folder.json",
        fifo,
        "/dev/zero",
    };
    std::string const good = Write("good.json", host::model::DemoProjectText());
    EXPECT_EQ(Eval("app.isDocument('" + good + "')"), "true");
    EXPECT_EQ(Eval("[kod.openProject('" + good + "'), kod.project.sequence.name].join()"), "true,Sequence 01");

    FifoRelease const release(fifo, std::chrono::seconds(8));
    for (std::string const& path : paths) {
        auto const started = Clock::now();
        EXPECT_EQ(Eval("app.isDocument('" + path + "')"), "false") << path;
        EXPECT_EQ(Eval("kod.openProject('" + path + "')"), "false") << path;
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5)) << path;
        // The project that was open stays, and reads as before.
        EXPECT_EQ(Eval("[kod.project.name, kod.project.sequence.name].join()"), "Demo Project,Sequence 01") << path;
        ASSERT_NE(host::model::HostModel::Instance().Project(), nullptr);
        EXPECT_EQ(host::model::HostModel::Instance().Project()->project.path, good) << path;
    }
}

}  // namespace
}  // namespace objectmodeltest
