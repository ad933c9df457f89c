// The download and the start of the handoff against the demo server, with
// the process start and exit recorded instead of carried out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/file_md5.h"
#include "update/client_updater.h"
#include "update/download_sink.h"
#include "update_test_support.h"

namespace vostra {
namespace {

using Messages = std::vector<std::string>;

class DownloadTest : public test::UpdateTest {
protected:
    void Publish(std::vector<std::string> faults) {
        // The published client is always the launcher stamped 1.0.0.1.
        published_ = PublishLauncher("1.0.0.1");
        std::vector<std::string> options = {"--client", published_};
        // Each fault name becomes its own "--fault" pair on the demo server's command line.
        for (const auto& f : faults) {
            options.push_back("--fault");
            options.push_back(f);
        }
        StartServer(options);
    }

    // Runs the download alone; the log then starts with its URL line.
    void Download() {
        // The updater is built from the fixture's recording context, with "/kxvstrtmp.exe" as the
        // download's name and "/orbix/vstr/" as its second argument.
        CClientUpdater updater(TestContext(), "/kxvstrtmp.exe", "/orbix/vstr/");
        updater.DownloadAndRun(ClientUrl());
    }

    // The published file's byte count, as a decimal string to match the log lines.
    std::string Size() const { return std::to_string(ReadFile(published_).size()); }

    // The log of a download that completed with the published client.
    Messages CompleteDownloadLog() const {
        std::string md5;
        EXPECT_TRUE(ComputeFileMd5(published_, md5));
        // These are the five lines in order: URL, status, announced length, and the finished
        // file's size and MD5.
        return {"ExcuUpdate,URL=" + ClientUrl(), "Http QueryInfoStatusCode:200",
                "Content length:" + Size(), "Finish download,file size=" + Size(),
                "Finish download,file md5=" + md5};
    }

    std::string published_;
};

TEST_F(DownloadTest, CompleteDownloadIsHandedOver) {
    Publish({});
    Download();
    EXPECT_EQ(LogMessages(), CompleteDownloadLog());
    EXPECT_EQ(ReadFile(DownloadPath()), ReadFile(published_));
    EXPECT_TRUE(IsExecutable(DownloadPath()));
    // The handoff is recorded, not carried out. There must be exactly one start, of the downloaded
    // file, with "-d" and the installed launcher's path.
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].app_path, DownloadPath());
    EXPECT_EQ(starts_[0].cmd_line, "-d " + DataFolder() + "vostra-launcher");
    // A successful start ends the running process once.
    EXPECT_EQ(ends_, 1);
    // Afterwards the cache holds only the finished download, with no part file left behind.
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"kxvstrtmp.exe"});
}

TEST_F(DownloadTest, Status404CreatesNoFile) {
    Publish({"download-404"});
    Download();
    EXPECT_EQ(LogMessages(),
              (Messages{"ExcuUpdate,URL=" + ClientUrl(), "Http QueryInfoStatusCode:404"}));
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(starts_.empty());
}

TEST_F(DownloadTest, MissingContentLengthIsTheEqualSizeError) {
    Publish({"download-no-length"});
    Download();
    // With no Content-Length the total reads as 0. That equals the empty new file's size, so the
    // run stops with the equal-size error.
    EXPECT_EQ(LogMessages(),
              (Messages{"ExcuUpdate,URL=" + ClientUrl(), "Http QueryInfoStatusCode:200",
                        "Content length:0",
                        "ERROR!Before download dwFileSize == dwToatlSize,exit"}));
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(starts_.empty());
}

TEST_F(DownloadTest, ConnectionCutHalfWayIsNoHandoff) {
    Publish({"download-cut"});
    Download();
    // The server sends the first half and closes: the read fails with the
    // number of bytes still owed.
    const size_t size = ReadFile(published_).size();
    // The server sends size / 2 bytes, so the rest is owed. For example, 1001 bytes send 500 and
    // leave 501.
    EXPECT_EQ(LogMessages(),
              (Messages{"ExcuUpdate,URL=" + ClientUrl(), "Http QueryInfoStatusCode:200",
                        "Content length:" + Size(), "Try Download File Exception",
                        "transfer closed with " + std::to_string(size - size / 2) +
                            " bytes remaining to read"}));
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(starts_.empty());
    // Without a finished download, the process is not ended.
    EXPECT_EQ(ends_, 0);
}

TEST_F(DownloadTest, RunAfterACutStartsFromAnEmptyFile) {
    Publish({"download-cut"});
    Download();
    // The first server is stopped and the log removed, so the second run's log can be compared
    // whole.
    server_.Stop();
    std::filesystem::remove(LogPath());
    Publish({});
    Download();
    // The second run must log and produce exactly what a run on a clean cache does; nothing from
    // the cut run carries over.
    EXPECT_EQ(LogMessages(), CompleteDownloadLog());
    EXPECT_EQ(ReadFile(DownloadPath()), ReadFile(published_));
    EXPECT_EQ(ends_, 1);
}

TEST_F(DownloadTest, StalledBodyIsGivenUp) {
    Publish({"download-stall"});
    Download();
    EXPECT_EQ(LogMessages(),
              (Messages{"ExcuUpdate,URL=" + ClientUrl(), "Http QueryInfoStatusCode:200",
                        "Content length:" + Size(), "Try Download File Exception",
                        "Timeout was reached: no data received for 1500 ms"}));
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(starts_.empty());
}

TEST_F(DownloadTest, FailedStartKeepsTheLauncherRunning) {
    Publish({});
    // start_result_ set to false makes the recorded start fail. One start is attempted, and the
    // launcher is not ended.
    start_result_ = false;
    Download();
    EXPECT_EQ(starts_.size(), 1u);
    EXPECT_EQ(ends_, 0);
}

TEST_F(DownloadTest, RealStartOfAMissingClientFails) {
    // The default context is used instead of the recording one, so StartHandoff really tries to
    // start the missing file.
    UpdateContext ctx = DefaultUpdateContext();
    ctx.app_data_folder = DataHome();
    int ends = 0;
    ctx.end_process = [&ends] { ++ends; };
    CClientUpdater updater(ctx, "/kxvstrtmp.exe", "/orbix/vstr/");
    // The start fails and end_process is never called.
    EXPECT_FALSE(updater.StartHandoff(Root() + "/no-such-client", "/x/installed"));
    EXPECT_EQ(ends, 0);
}

TEST_F(DownloadTest, CacheThatCannotHoldFilesEndsSilently) {
    Publish({});
    // A regular file stands where the cache folder should be. The log stops after the announced
    // length, with no error line, and nothing is started.
    WriteFile(CacheFolder(), "a file where the cache folder should be");
    Download();
    EXPECT_EQ(LogMessages(),
              (Messages{"ExcuUpdate,URL=" + ClientUrl(), "Http QueryInfoStatusCode:200",
                        "Content length:" + Size()}));
    EXPECT_TRUE(starts_.empty());
}

TEST_F(DownloadTest, EarlierDownloadAndDeadRunsPartsAreDiscarded) {
    WriteFile(DownloadPath(), "left by an earlier run");
    // Part files are named "<download>.<pid>.part". The part for pid 999999999 is treated as
    // belonging to a run that has ended.
    WriteFile(DownloadPath() + ".999999999.part", "dead run");
    // getppid() is the test process's parent, which is still alive, so its part file must survive.
    const std::string live = DownloadPath() + "." + std::to_string(getppid()) + ".part";
    WriteFile(live, "a run still going");
    CClientUpdater updater(TestContext(), "/kxvstrtmp.exe", "/orbix/vstr/");
    // Construction alone cleans the cache: the earlier download and the dead run's part are
    // removed.
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{std::filesystem::path(live).filename()});
}

// The resume arithmetic on a part file found with S bytes in it: new bytes
// go after them, and only S + received = T completes the download.
class DownloadResumeTest : public test::UpdateTest {
protected:
    std::string Part() const { return CacheFolder() + "/resume.part"; }

    bool Feed(const std::string& found, const std::string& total, const std::string& body) {
        std::filesystem::create_directories(CacheFolder());
        // found is written first and stands for S bytes left by an earlier run in the part file.
        WriteFile(Part(), found);
        const UpdateRunLog log(LogPath());
        DownloadSink sink(log, Part());
        HttpResponseHead head;
        head.status = 200;
        head.content_length = total;
        // The body is fed only when OnHead accepts the head, and never when it is empty.
        if (sink.OnHead(head) && !body.empty()) sink.OnBody(body.data(), body.size());
        const bool complete = sink.complete();
        if (complete) {
            // On completion the part is published to ".done", and an empty string is expected
            // back.
            EXPECT_EQ(sink.Publish(Part() + ".done"), "");
        }
        return complete;
    }
};

TEST_F(DownloadResumeTest, RestIsAppendedAfterTheBytesFound) {
    // 3 found plus 4 received equals the total of 7, so the download completes.
    EXPECT_TRUE(Feed("abc", "7", "defg"));
    EXPECT_EQ(ReadFile(Part() + ".done"), "abcdefg");
    EXPECT_EQ(LogMessages(), (Messages{"Http QueryInfoStatusCode:200", "Content length:7"}));
}

TEST_F(DownloadResumeTest, WholeBodyAfterTheBytesFoundDoesNotAddUp) {
    // 3 + 4 = 7 does not equal the announced 4, so the download is not complete.
    EXPECT_FALSE(Feed("abc", "4", "defg"));
}

TEST_F(DownloadResumeTest, FileAlreadyOfFullSizeIsTheEqualSizeError) {
    // Seven bytes found with a total of 7 is the equal-size error, and the part file is left
    // untouched.
    EXPECT_FALSE(Feed("abcdefg", "7", ""));
    EXPECT_EQ(LogMessages(),
              (Messages{"Http QueryInfoStatusCode:200", "Content length:7",
                        "ERROR!Before download dwFileSize == dwToatlSize,exit"}));
    EXPECT_EQ(ReadFile(Part()), "abcdefg");
}

TEST(DownloadSizes, ContentLengthReadsLikeWcstol) {
    // A missing header reads as 0.
    EXPECT_EQ(ParseContentLength(std::nullopt), 0);
    EXPECT_EQ(ParseContentLength(std::string("1234")), 1234);
    // Leading blanks are skipped and reading stops at the first non-digit, so " 77x" gives 77.
    EXPECT_EQ(ParseContentLength(std::string(" 77x")), 77);
    EXPECT_EQ(ParseContentLength(std::string("abc")), 0);
    // 3000000000 is beyond 32 bits and is kept whole.
    EXPECT_EQ(ParseContentLength(std::string("3000000000")), 3000000000LL);
}

// Progress and stopping, as the login window's worker thread uses them.
class DownloadControlTest : public DownloadTest {
protected:
    struct Step {
        int64_t received;
        int64_t total;
    };

    // A run whose stop is asked for by `stop` and whose progress is kept.
    void DownloadWith(const std::function<bool()>& stop) {
        UpdateContext ctx = TestContext();
        ctx.stop_requested = stop;
        // Every progress call is recorded as a (received, total) pair, in order.
        ctx.progress = [this](int64_t received, int64_t total) { steps_.push_back({received, total}); };
        CClientUpdater updater(ctx, "/kxvstrtmp.exe", "/orbix/vstr/");
        updater.DownloadAndRun(ClientUrl());
    }

    std::vector<Step> steps_;
};

TEST_F(DownloadControlTest, ProgressClimbsToTheAnnouncedSize) {
    Publish({});
    DownloadWith({});
    const int64_t size = static_cast<int64_t>(ReadFile(published_).size());
    ASSERT_FALSE(steps_.empty());
    int64_t last = 0;
    for (const Step& s : steps_) {
        EXPECT_EQ(s.total, size);
        // received must rise strictly with each call, and total must stay the published size.
        EXPECT_GT(s.received, last);
        last = s.received;
    }
    // The last call must report the whole file.
    EXPECT_EQ(last, size);
    EXPECT_EQ(ends_, 1);
}

TEST_F(DownloadControlTest, StopMidwayLeavesNoFileAndStartsNothing) {
    published_ = PublishLauncher("1.0.0.1");
    // "--client-rate 400000" is passed to slow the transfer, so three progress calls come before
    // the end and the stop lands midway.
    StartServer({"--client", published_, "--client-rate", "400000"});
    // The stop returns true once three steps have been recorded.
    DownloadWith([this] { return steps_.size() >= 3; });
    EXPECT_GE(steps_.size(), 3u);
    // A stopped run leaves no file, starts nothing, and does not end the process.
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(starts_.empty());
    EXPECT_EQ(ends_, 0);
}

TEST_F(DownloadControlTest, StopIsHeardWhileNoByteArrives) {
    Publish({"download-stall"});
    std::atomic<bool> stop{false};
    // The stop comes once the server has the request and holds back its
    // bytes.
    std::thread asker([this, &stop] {
        // The asker waits up to 10 s until the server has counted the download's request, then
        // sets the flag.
        test::WaitUntil([this] { return DownloadsRequested() > 0; }, 10000, "the download's request");
        stop = true;
    });
    DownloadWith([&stop] { return stop.load(); });
    // The asker is joined before the checks, so the flag is no longer written when they run.
    asker.join();
    // Ended by the stop, not by the 1500 ms stall limit: no time-out logged.
    for (const std::string& m : LogMessages()) EXPECT_EQ(m.find("Timeout"), std::string::npos) << m;
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(starts_.empty());
}

}  // namespace
}  // namespace vostra
