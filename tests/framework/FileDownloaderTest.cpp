// The file downloader: file names, folders, temporary names, waiting for a safe connection,
// failures, slow bodies.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "framework/FileDownloader.h"
#include "tests/support/DownloadTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using nuvtest::LocalHttpServer;
using Info = FileDownloader::DownloadInfo;
using Response = Info::Response;
namespace fs = std::filesystem;

// Every answer the error cases need, by path.
void Serve(const LocalHttpServer::Request& request, LocalHttpServer::Reply& reply) {
    // The target is compared whole, query included, so an address with a query string would end in
    // the bare 404 below.
    const std::string& t = request.target;
    if (t == "/pics/a.png" || t == "/same/b.png") {
        // The pause holds back the answer to /same/b.png alone and keeps that transfer open for a
        // while; /pics/a.png is answered at once.
        reply.Sleep(t == "/same/b.png" ? 300 : 0);
        reply.Send(LocalHttpServer::Response(200, "OK", std::string(3000, 'p'), "image/png"));
    } else if (t == "/missing.png") {
        reply.Send(LocalHttpServer::Response(404, "Not Found", "<html>no</html>", "text/html"));
    } else if (t == "/broken.png") {
        reply.Send(LocalHttpServer::Response(500, "Internal Server Error", "oops", "text/plain"));
    } else if (t == "/slow.png") {
        // The head promises 40000 bytes and the loop delivers them as 4 x 10000. The pauses split
        // the body, so the client can see counts between zero and the total.
        reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 40000\r\n"));
        for (int i = 0; i < 4; ++i) {
            reply.Sleep(150);
            reply.Send(std::string(10000, 's'));
        }
    } else if (t == "/cut.png") {
        // 1000 bytes are promised and 400 sent, so the transfer ends 600 bytes short although its
        // status is 200.
        reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 1000\r\n"));
        reply.Send(std::string(400, 'c'));
    } else if (t == "/nolength.png") {
        // No length is passed here, so the client learns that the body is complete when the
        // connection closes.
        reply.Send(LocalHttpServer::Head(200, "OK"));
        reply.Send(std::string(5000, 'n'));
    } else if (t == "/stall.png") {
        // After the head no body byte follows. The test that asks for this path lowers the stall
        // timeout, so the client gives up by itself.
        reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 1000\r\n"));
        reply.Sleep(5000);
    } else {
        reply.Send(LocalHttpServer::Response(404, "Not Found", ""));
    }
}

// Fixture for downloads against the local server that answers through Serve. The request options
// are shared by all downloads, so each test starts by saving them and ends by putting them back.
class FileDownloaderTest : public nuvtest::NetworkWorldTest {
protected:
    void SetUp() override {
        NetworkWorldTest::SetUp();
        // This is a copy, not a reference: a test may write through RequestOptions(), and without
        // the copy its change would carry over into later tests.
        saved = FileDownloader::RequestOptions();
    }
    void TearDown() override {
        FileDownloader::RequestOptions() = saved;
        NetworkWorldTest::TearDown();
    }

    ::testing::AssertionResult Ended(const std::shared_ptr<Info>& info) {
        // Runs the world until the response is one of the two final states. A true result says
        // that the download ended, not that it worked, so callers check afterwards which state it
        // was.
        return RunUntil(
            [&] {
                return info->response.Value() == Response::Sucess ||
                       info->response.Value() == Response::Error;
            },
            "the end of " + info->url);
    }

    LocalHttpServer server{Serve};
    engine::LogCapture log;
    engine::WebRequest::Options saved;
};

// A refused call still returns an info object, and its response is Error as soon as Download
// returns, before a frame has run. Callers therefore need no null check, but they must look at the
// state, because a handler added afterwards has missed the change.
TEST_F(FileDownloaderTest,
       AddressesAndNamesThatCouldLeaveTheFolderAreRefusedBeforeAnyFileIsTouched) {
    struct Case {
        std::string url, fileName, folder;
    };
    const std::string base = server.base();
    // This folder is not created here, so its absence at the end shows that the refusals came
    // before any folder was made.
    const std::string folder = (scratch / "untouched").string();
    // The first twelve rows have a bad address: dot segments, control characters, a blank, a
    // backslash, a zero byte, other schemes, or no name after the last slash. The next five have a
    // bad file name and the last two a bad folder. Strings with a zero byte are given their
    // length, such as 8 for "/a\0b.png", since a plain literal would end at the zero.
    const std::vector<Case> cases = {
        {base + "/a/../b.png", "", folder},
        {base + "/a/./b.png", "", folder},
        {base + "/a/..", "", folder},
        {base + "/a\x01.png", "", folder},
        {base + "/a\nb.png", "", folder},
        {base + "/a b.png", "", folder},
        {base + "/a\\b.png", "", folder},
        {base + std::string("/a\0b.png", 8), "", folder},
        {"file:///etc/passwd", "", folder},
        {"ftp://127.0.0.1/x.png", "", folder},
        {"no-slash-at-all", "", folder},
        {base + "/dir/", "", folder},
        {base + "/ok.png", "..", folder},
        {base + "/ok.png", "a/b.png", folder},
        {base + "/ok.png", "a\\b.png", folder},
        {base + "/ok.png", std::string("a\0b", 3), folder},
        {base + "/ok.png", "tab\t.png", folder},
        {base + "/ok.png", "", folder + "/../escape"},
        {base + "/ok.png", "", folder + "/bad\x7f"},
    };
    // Both download modes have to refuse the same input, so the whole table is run twice.
    for (bool big : {false, true}) {
        for (const auto& c : cases) {
            auto info = FileDownloader::Download(c.url, c.fileName, c.folder, big);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->response.Value(), Response::Error) << c.url << " / " << c.fileName;
            // The address is kept exactly as it was passed, even when it is refused.
            EXPECT_EQ(info->url, c.url);
        }
    }
    // A few frames give a download that was wrongly started the chance to create the folder or
    // send a request before both are checked.
    world.RunFrames(5);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(server.Targets().empty());
    // One error is logged per refusal: 19 rows in 2 modes make 38.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2 * cases.size());
    // One row has a line break in its address. Written raw, it would split the log entry in two.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find('\n'), std::string::npos) << "controls reach the log";
    }
}

TEST_F(FileDownloaderTest, FileNameComesFromTheLastPathSegmentAsWritten) {
    // The slash inside the query does not count as a separator here, and %20 stays encoded, so the
    // name on disk is the one in the address.
    EXPECT_EQ(FileDownloader::FileNameFromAddress("http://h/a/b%20c.png?x=1/2#f"), "b%20c.png");
    // The path ends in a slash and gives no name, and the expected result is the text after the
    // last slash of the whole address, which lies in the query.
    EXPECT_EQ(FileDownloader::FileNameFromAddress("http://h/dir/?q=a/b"), "b");
    // Without a path, the last slash is the one before the host, so the host becomes the name.
    EXPECT_EQ(FileDownloader::FileNameFromAddress("http://h"), "h");
    // No slash means no name. That is why "no-slash-at-all" is among the refused addresses above.
    EXPECT_EQ(FileDownloader::FileNameFromAddress("plain"), "");
}

TEST_F(FileDownloaderTest, NormalModeCreatesTheFolderAndWritesTheFileThroughATemporaryName) {
    const fs::path folder = scratch / "web_assets" / "q1";  // no trailing slash, not there yet
    std::vector<Response> seen;
    auto info = FileDownloader::Download(server.base() + "/pics/a.png", "", folder.string(), false);
    // The handler is added after Download has returned, so it sees just the changes from then on.
    info->response.ValueChange += Delegate<Response>([&](const Response& r) { seen.push_back(r); });
    // The final path is known from the start and is joined with a plain "/", whatever the
    // platform's separator is. The temporary name does not show in it.
    EXPECT_EQ(info->filePath, folder.string() + "/a.png");
    ASSERT_TRUE(Ended(info));
    EXPECT_EQ(info->response.Value(), Response::Sucess);
    EXPECT_EQ(ReadFile(info->filePath), std::string(3000, 'p'));
    EXPECT_EQ(info->responseCode.Value(), 200);
    EXPECT_EQ(info->totalBytes.Value(), 3000u);
    EXPECT_EQ(info->downlaodedBytes.Value(), 3000u);
    EXPECT_FLOAT_EQ(info->progress.Value(), 1.0f);
    EXPECT_EQ(seen, (std::vector<Response>{Response::Sucess}));  // Downloading came before
    // Counting the entries shows that the temporary file is gone as well, which a check of the
    // final name alone would miss.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
    // The transfer is carried by a world object named after the file. One more frame is allowed
    // for it to disappear after the end.
    world.Frame();
    EXPECT_EQ(world.FindObject("Downloading ... a.png"), nullptr);
}

TEST_F(FileDownloaderTest, EmptyFolderMeansTheDataFolderAndAnOlderFileIsReplaced) {
    fs::create_directories(scratch / "data");
    // The stream is a temporary, so it is closed and "old" is on disk before the download starts.
    // The folder has to exist by then, since a stream creates no folders.
    std::ofstream(scratch / "data" / "a.png") << "old";
    auto info = FileDownloader::Download(server.base() + "/pics/a.png", "", "", false);
    EXPECT_EQ(info->filePath, (scratch / "data").string() + "/a.png");
    ASSERT_TRUE(Ended(info));
    EXPECT_EQ(info->response.Value(), Response::Sucess);
    EXPECT_EQ(ReadFile(info->filePath), std::string(3000, 'p'));
}

TEST_F(FileDownloaderTest, WaitsWithoutASafeConnectionAndStartsOnceItIsSafe) {
    // The base fixture's flag stands for the connection. While it is false the download has to
    // stay in Starting: it neither fails nor sends a request.
    reachable = false;
    auto info = FileDownloader::Download(server.base() + "/pics/a.png", "", "", false);
    world.RunFrames(100);
    EXPECT_EQ(info->response.Value(), Response::Starting);
    EXPECT_TRUE(server.Targets().empty());
    // The waiting download goes on by itself; Download is not called a second time.
    reachable = true;
    ASSERT_TRUE(Ended(info));
    EXPECT_EQ(info->response.Value(), Response::Sucess);
}

TEST_F(FileDownloaderTest, ErrorAnswersAndBrokenTransfersReportErrorAndWriteNothing) {
    // With one second the /stall.png row ends soon. TearDown restores the old value.
    FileDownloader::RequestOptions().stallTimeoutSeconds = 1;
    struct Case {
        std::string path;
        std::int64_t code;
        // The text expected right after the address and " ___ " in the log. An empty one accepts
        // any reason.
        std::string logged;
    };
    // The last two rows end in Error with code 200, since the status arrives before the body
    // breaks off. The code alone therefore does not tell whether a download worked.
    const std::vector<Case> cases = {
        {"/missing.png", 404, "HTTP/1.1 404 Not Found"},
        {"/broken.png", 500, "HTTP/1.1 500 Internal Server Error"},
        {"/cut.png", 200, ""},
        {"/stall.png", 200, "Operation too slow"},
    };
    for (const auto& c : cases) {
        const std::string url = server.base() + c.path;
        auto info = FileDownloader::Download(url, "", (scratch / "err").string(), false);
        ASSERT_TRUE(Ended(info)) << c.path;
        EXPECT_EQ(info->response.Value(), Response::Error) << c.path;
        EXPECT_EQ(info->responseCode.Value(), c.code) << c.path;
        EXPECT_FALSE(fs::exists(info->filePath)) << c.path;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, url + " ___ " + c.logged))
            << c.path << ": " << (log.Entries().empty() ? "" : log.Entries().back().message);
    }
    // The folder may or may not have been created, and both are accepted. All rows share it, so a
    // partial file left by any of them would show here.
    if (fs::exists(scratch / "err")) {
        EXPECT_TRUE(fs::is_empty(scratch / "err"));
    }
}

TEST_F(FileDownloaderTest, SlowBodyShowsProgressAndABodyWithoutLengthIsComplete) {
    std::vector<std::uint64_t> received;
    auto slow = FileDownloader::Download(server.base() + "/slow.png", "", "", false);
    slow->downlaodedBytes.ValueChange +=
        Delegate<std::uint64_t>([&](const std::uint64_t& n) { received.push_back(n); });
    bool lengthBeforeEnd = false;
    // Each state change overwrites the flag, so the final change decides. It shows that the total
    // was already set when the handlers heard of the end.
    slow->response.ValueChange += Delegate<Response>(
        [&](const Response&) { lengthBeforeEnd = slow->totalBytes.Value() == 40000; });
    auto unsized = FileDownloader::Download(server.base() + "/nolength.png", "", "", false);
    ASSERT_TRUE(Ended(slow));
    ASSERT_TRUE(Ended(unsized));
    EXPECT_EQ(slow->response.Value(), Response::Sucess);
    EXPECT_TRUE(lengthBeforeEnd);
    // Two or more counts, the first below the total, prove that the number moves during the
    // transfer and does not jump to 40000 at the end.
    ASSERT_GE(received.size(), 2u);
    EXPECT_LT(received.front(), 40000u);
    EXPECT_EQ(received.back(), 40000u);
    EXPECT_EQ(ReadFile(slow->filePath), std::string(40000, 's'));
    EXPECT_EQ(unsized->response.Value(), Response::Sucess);
    // A total of 0 means that the length is not known, not that the body is empty: 5000 bytes
    // arrive and the download still succeeds.
    EXPECT_EQ(unsized->totalBytes.Value(), 0u);
    EXPECT_EQ(ReadFile(unsized->filePath), std::string(5000, 'n'));
}

TEST_F(FileDownloaderTest, TwoDownloadsOfOneAddressAtOnceAreOneDownloadWithBothCallersTold) {
    const std::string url = server.base() + "/same/b.png";
    int told = 0;
    auto first = FileDownloader::Download(url, "", (scratch / "q1").string(), false);
    // The comparison adds 1 for Sucess and 0 for other states, so two told callers make 2.
    first->response.ValueChange +=
        Delegate<Response>([&](const Response& r) { told += r == Response::Sucess; });
    // Folder and mode differ from the first call on purpose. The same object comes back all the
    // same, so a running download is found by its address, not by where it is to be written.
    auto second = FileDownloader::Download(url, "", (scratch / "q2").string(), true);
    second->response.ValueChange +=
        Delegate<Response>([&](const Response& r) { told += r == Response::Sucess; });
    EXPECT_EQ(first, second);
    ASSERT_TRUE(Ended(first));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(server.Hits("/same/b.png"), 1);
    // Once it has ended, the same address downloads again.
    auto again = FileDownloader::Download(url, "", (scratch / "q1").string(), false);
    // `first` is still held, so the new object cannot have been given the same memory and
    // comparing the pointers is meaningful.
    EXPECT_NE(again, first);
    ASSERT_TRUE(Ended(again));
    EXPECT_EQ(server.Hits("/same/b.png"), 2);
}

TEST_F(FileDownloaderTest, RemovingTheObjectMidTransferReportsNothingAndWritesNothing) {
    const std::string url = server.base() + "/slow.png";
    auto info = FileDownloader::Download(url, "", "", false);
    // Waiting for the server to see the request puts the removal in the middle of the slow body,
    // after the start and before the end.
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/slow.png") == 1; }));
    world.FindObject("Downloading ... slow.png")->Destroy();
    world.RunFrames(50);
    // The state stays at Downloading after the removal. Code that waits for an end on this info
    // would wait forever, so whoever removes the object has to stop waiting too.
    EXPECT_EQ(info->response.Value(), Response::Downloading);
    EXPECT_FALSE(fs::exists(info->filePath));
    // The removed download no longer holds the address, so this call starts a new transfer and
    // does not join the dead one.
    auto again = FileDownloader::Download(url, "", "", false);
    EXPECT_NE(again, info);
    ASSERT_TRUE(Ended(again));
    EXPECT_EQ(again->response.Value(), Response::Sucess);
}

TEST_F(FileDownloaderTest, AFailedWriteIsAnError) {
    // A plain file stands where the folder should be, so no folder can be made there. The server's
    // answer is good, which leaves the write as the step that fails.
    std::ofstream(scratch / "plainfile") << "x";
    auto info = FileDownloader::Download(server.base() + "/pics/a.png", "",
                                         (scratch / "plainfile").string(), false);
    ASSERT_TRUE(Ended(info));
    EXPECT_EQ(info->response.Value(), Response::Error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write"));
}

}  // namespace
