// The big-file download mode: the length header, temporary names, failures, TLS trust, removal
// midway.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/platform/TlsTrust.h"
#include "framework/BigFileDownload.h"
#include "framework/FileDownloader.h"
#include "tests/support/DownloadTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using nuvtest::LocalHttpServer;
using Info = FileDownloader::DownloadInfo;
using Response = Info::Response;
namespace fs = std::filesystem;

// Plays scripted replies from a local HTTP server, picked by request target, against the
// downloader. The big-file reply halts after 100000 of 150000 bytes until release is set, so a
// test can inspect a half-done download at a known point.
class BigFileDownloadTest : public nuvtest::NetworkWorldTest {
protected:
    // The two timeouts are static and outlive a test, so their values are saved here and put back
    // in TearDown. Without that, the 0.3 set by the failure test would carry over into later
    // tests.
    void SetUp() override {
        NetworkWorldTest::SetUp();
        connectTimeout = BigFileDownload::connectTimeoutSeconds;
        readTimeout = BigFileDownload::readTimeoutSeconds;
    }
    void TearDown() override {
        // Frees a handler still waiting in the big-file loop when the test body ended early, for
        // example on a failed ASSERT.
        release = true;
        BigFileDownload::connectTimeoutSeconds = connectTimeout;
        BigFileDownload::readTimeoutSeconds = readTimeout;
        NetworkWorldTest::TearDown();
    }

    void Handle(const LocalHttpServer::Request& request, LocalHttpServer::Reply& reply) {
        const std::string& t = request.target;
        const std::string body = Pattern(150000);
        if (t == "/big/file.bin") {
            reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 150000\r\n"));
            reply.Send(std::string_view(body).substr(0, 100000));
            // The stopping() check lets the handler leave when the server shuts down, even if
            // nobody has set release.
            while (!release && !reply.stopping()) {
                reply.Sleep(5);
            }
            reply.Send(std::string_view(body).substr(100000));
            // Bytes beyond the announced length must not reach the file: the test compares the
            // result with exactly 150000 pattern bytes.
            reply.Send("trailing bytes past the length");
        } else if (t == "/lower.bin") {
            reply.Send(LocalHttpServer::Head(200, "OK", "content-length: 150000\r\n") + body);
        } else if (t == "/twospaces.bin") {
            // The body is complete, yet this download must fail, because the second blank makes
            // the length unusable to ParseContentLength.
            reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length:  150000\r\n") + body);
        } else if (t == "/nolength.bin") {
            reply.Send(LocalHttpServer::Head(200, "OK") + body);
        } else if (t == "/missing.bin") {
            reply.Send(LocalHttpServer::Response(404, "Not Found", "<html>gone</html>"));
        } else if (t == "/broken.bin") {
            reply.Send(LocalHttpServer::Response(500, "Internal Server Error", "oops"));
        } else if (t == "/moved.bin") {
            // A redirect is expected to end as an error with code 302. It is not followed,
            // although it carries a Location.
            reply.Send(
                LocalHttpServer::Head(302, "Found", "Location: /x\r\nContent-Length: 3\r\n") +
                "abc");
        } else if (t == "/cut.bin") {
            reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 150000\r\n"));
            // Returning here ends the reply 80000 bytes short, which the client has to report as a
            // connection closed early.
            reply.Send(std::string_view(body).substr(0, 70000));
        } else if (t == "/hugeheader.bin") {
            reply.Send("HTTP/1.1 200 OK\r\nX-Filler: " + std::string(70000, 'f') + "\r\n\r\n");
        } else if (t == "/nothttp.bin") {
            // The blank line completes the header block, so the client has a whole header to judge
            // and must reject it for its first line.
            reply.Send("SSH-2.0-OpenSSH\r\n\r\n");
        } else if (t == "/stall.bin") {
            reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 150000\r\n"));
            reply.Send(std::string_view(body).substr(0, 1000));
            // Three seconds of silence outlast the 0.3 second read timeout of the failure test.
            // The status line has already arrived by then, so that test expects code 200 together
            // with the error.
            reply.Sleep(3000);
        } else if (t == "/empty.bin") {
            reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 0\r\n"));
        } else {
            reply.Send(LocalHttpServer::Response(404, "Not Found", ""));
        }
    }

    ::testing::AssertionResult Ended(const std::shared_ptr<Info>& info) {
        // Waits for either outcome, so a failed download ends the wait at once and the caller then
        // checks which one it got.
        return RunUntil(
            [&] {
                return info->response.Value() == Response::Sucess ||
                       info->response.Value() == Response::Error;
            },
            "the end of " + info->url);
    }

    // Atomic because the test body sets it while the handler is looping on it. It is declared
    // before the server so that it is destroyed after it, as members go in reverse order.
    std::atomic<bool> release{false};
    LocalHttpServer server{[this](const auto& rq, auto& rp) { Handle(rq, rp); }};
    engine::LogCapture log;
    double connectTimeout = 0, readTimeout = 0;
};

// The accepted form is the header name in any case, a colon, exactly one blank or tab, then digits
// only. 5000000000 does not fit in 32 bits and must come through intact, while
// 99999999999999999999 exceeds the 64-bit maximum of about 1.8e19 and gives no length instead of a
// wrapped value. A length of 0 is valid and differs from having no length.
TEST_F(BigFileDownloadTest, LengthHeaderIsOneBlankAfterTheColonAnyCaseAndSixtyFourBits) {
    struct Case {
        std::string header;
        std::optional<std::uint64_t> length;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 150000\r\n", 150000},
        {"HTTP/1.1 200 OK\r\ncontent-length: 12\r\n", 12},
        {"HTTP/1.1 200 OK\r\nCONTENT-LENGTH:\t7\r\n", 7},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n", 5000000000ull},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", 0},
        {"HTTP/1.1 200 OK\r\nContent-Length:  150000\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length:150000\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigFileDownload::ParseContentLength(c.header), c.length) << c.header;
    }
    // The status must be exactly three digits, and the reason text may be absent. 2000 therefore
    // yields 0, the value for an unreadable status, and is not cut down to 200.
    EXPECT_EQ(BigFileDownload::ParseStatus("HTTP/1.1 404 Not Found\r\n"), 404);
    EXPECT_EQ(BigFileDownload::ParseStatus("HTTP/1.0 200\r\n"), 200);
    EXPECT_EQ(BigFileDownload::ParseStatus("HTTP/1.1 2000 OK\r\n"), 0);
    EXPECT_EQ(BigFileDownload::ParseStatus("garbage\r\n"), 0);
}

TEST_F(BigFileDownloadTest, BodyGoesToTheTemporaryNameAndMovesWhenTheLastByteHasArrived) {
    const fs::path folder = scratch / "big";
    fs::create_directories(folder);
    // An older file under the final name shows that the download leaves it alone until the new one
    // is complete.
    std::ofstream(folder / "file.bin") << "older";
    auto info =
        FileDownloader::Download(server.base() + "/big/file.bin", "", folder.string(), true);
    EXPECT_EQ(info->response.Value(), Response::Starting);
    EXPECT_NE(world.FindObject("Downloading Big ... file.bin"), nullptr);
    // The server holds back the rest at this point, so the count stays at 100000 and the checks
    // below do not race with the transfer.
    ASSERT_TRUE(RunUntil([&] { return info->downlaodedBytes.Value() == 100000; }));
    EXPECT_TRUE(fs::exists(folder / "file.bin.tmp"));
    EXPECT_EQ(ReadFile(folder / "file.bin"), "older");
    EXPECT_EQ(info->totalBytes.Value(), 150000u);
    // The fraction is received over announced bytes, here 100000 / 150000, about 0.667.
    EXPECT_NEAR(info->progress.Value(), 100000.0f / 150000.0f, 1e-6);
    release = true;
    ASSERT_TRUE(Ended(info));
    EXPECT_EQ(info->response.Value(), Response::Sucess);
    EXPECT_EQ(ReadFile(folder / "file.bin"), Pattern(150000));
    EXPECT_FALSE(fs::exists(folder / "file.bin.tmp"));
    EXPECT_FLOAT_EQ(info->progress.Value(), 1.0f);
    EXPECT_EQ(info->responseCode.Value(), 200);
    // One download makes one request: there is no separate probe for the size beforehand.
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/big/file.bin"});
    // The object that carries the download may outlast the final response, so one more frame runs
    // before checking that it is gone.
    world.Frame();
    EXPECT_EQ(world.FindObject("Downloading Big ... file.bin"), nullptr);
}

TEST_F(BigFileDownloadTest, LowerCaseLengthAndEmptyBodySucceed) {
    auto lower = FileDownloader::Download(server.base() + "/lower.bin", "", "", true);
    // A length of 0 means the end is reached without any body byte, and the download must still
    // leave an empty file behind.
    auto empty = FileDownloader::Download(server.base() + "/empty.bin", "", "", true);
    ASSERT_TRUE(Ended(lower));
    ASSERT_TRUE(Ended(empty));
    EXPECT_EQ(lower->response.Value(), Response::Sucess);
    EXPECT_EQ(ReadFile(lower->filePath), Pattern(150000));
    EXPECT_EQ(empty->response.Value(), Response::Sucess);
    EXPECT_TRUE(fs::exists(empty->filePath));
    EXPECT_EQ(fs::file_size(empty->filePath), 0u);
}

TEST_F(BigFileDownloadTest, EveryFailureEndsInErrorWithoutAFile) {
    // Shortened so that the stalled reply fails quickly. TearDown restores the saved value.
    BigFileDownload::readTimeoutSeconds = 0.3;
    // A port that was free a moment ago: nothing listens there.
    int closedPort = 0;
    {
        LocalHttpServer gone([](const auto&, auto&) {});
        closedPort = gone.port();
    }
    // The expected code is -1 when no valid status was read, as with a refused connection,
    // oversized headers or a reply that is not HTTP. Once a status has been read it stays, so a
    // transfer cut off later still reports 200.
    struct Case {
        std::string url;
        std::int64_t code;
        std::string logged;
    };
    const std::string base = server.base();
    const std::vector<Case> cases = {
        {base + "/missing.bin", 404, "HTTP/1.1 404 Not Found"},
        {base + "/broken.bin", 500, "HTTP/1.1 500 Internal Server Error"},
        {base + "/moved.bin", 302, "HTTP/1.1 302 Found"},
        {base + "/twospaces.bin", 200, "no usable Content-Length"},
        {base + "/nolength.bin", 200, "no usable Content-Length"},
        {base + "/cut.bin", 200, "closed after 70000 of 150000 bytes"},
        {base + "/hugeheader.bin", -1, "headers are longer than"},
        {base + "/nothttp.bin", -1, "not HTTP"},
        {base + "/stall.bin", 200, "read timed out"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x.bin", -1, "connect to 127.0.0.1"},
    };
    for (const auto& c : cases) {
        auto info = FileDownloader::Download(c.url, "", (scratch / "fail").string(), true);
        ASSERT_TRUE(Ended(info)) << c.url;
        EXPECT_EQ(info->response.Value(), Response::Error) << c.url;
        EXPECT_EQ(info->responseCode.Value(), c.code) << c.url;
        // The log must name the address as well as the cause. The address differs in each case,
        // which ties the entry to this download.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.url + " ___ ")) << c.url;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.url << ": " << c.logged;
    }
    // Checked once after all cases, since they share the folder. It covers final and temporary
    // names alike, including the cases that failed after part of the body had arrived.
    EXPECT_TRUE(fs::is_empty(scratch / "fail")) << "a file or temporary file was left";
}

TEST_F(BigFileDownloadTest, AddressesWithoutAPathOrWithABadHostAreRefusedAtOnce) {
    // In order: no path, a user name before the host, a port above 65535, a colon without a port,
    // and a bracketed IPv6 host.
    for (const std::string url :
         {"http://127.0.0.1", "http://user@127.0.0.1/x.bin", "http://127.0.0.1:99999/x.bin",
          "http://127.0.0.1:/x.bin", "http://[::1]/x.bin"}) {
        auto info = FileDownloader::Download(url, "", "", true);
        // Read straight after the call with no frame in between, so the refusal has to be set
        // before Download returns.
        EXPECT_EQ(info->response.Value(), Response::Error) << url;
    }
    world.Frame();
    EXPECT_TRUE(server.Targets().empty());
}

TEST_F(BigFileDownloadTest, RemovingTheObjectMidwayLeavesTheTemporaryAndTheOlderFile) {
    const fs::path folder = scratch / "kill";
    fs::create_directories(folder);
    std::ofstream(folder / "file.bin") << "older";
    auto info =
        FileDownloader::Download(server.base() + "/big/file.bin", "", folder.string(), true);
    // Waiting for these bytes makes sure the temporary file already exists when the object is
    // removed.
    ASSERT_TRUE(RunUntil([&] { return info->downlaodedBytes.Value() == 100000; }));
    world.FindObject("Downloading Big ... file.bin")->Destroy();
    world.Frame();  // the worker is stopped and joined here
    EXPECT_EQ(ReadFile(folder / "file.bin"), "older");
    EXPECT_TRUE(fs::exists(folder / "file.bin.tmp"));
    // A removed download reports neither success nor error, so code that waits for one of the two
    // would not see an end.
    EXPECT_EQ(info->response.Value(), Response::Starting);
    // A new download of that address is not joined to the stopped one.
    release = true;
    // Release is already set, so this request runs through without the pause. The temporary file
    // of the stopped download is still in the folder, so the new one must cope with finding it
    // there.
    auto again =
        FileDownloader::Download(server.base() + "/big/file.bin", "", folder.string(), true);
    EXPECT_NE(again, info);
    ASSERT_TRUE(Ended(again));
    EXPECT_EQ(ReadFile(folder / "file.bin"), Pattern(150000));
}

// HTTPS against a local server whose certificate comes from an authority the
// test makes with the openssl command line.
class SecureDownloadTest : public nuvtest::NetworkWorldTest {
protected:
    // Prepares one authority, one server certificate and one Python TLS server for the whole
    // suite. Any step that fails leaves ready false, and SetUp then skips the tests.
    static void SetUpTestSuite() {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("nuv-tls-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string d = dir.string();
        std::ofstream(dir / "ext.cnf") << "subjectAltName=DNS:localhost\n"
                                          "basicConstraints=CA:FALSE\n"
                                          "extendedKeyUsage=serverAuth\n";
        const std::string quiet = " >/dev/null 2>&1";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // Three steps that build on each other: a self-signed authority, a key with a signing
        // request for the server, then the certificate signed by that authority. The && stops at
        // the first command that fails.
        ready = std::system(("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d +
                             "/ca.pem -days 2 -subj /CN=NuvQuizTestCA" + quiet)
                                .c_str()) == 0 &&
                std::system(("openssl req" + ec + " -keyout " + d + "/server.key -out " + d +
                             "/server.csr -subj /CN=localhost" + quiet)
                                .c_str()) == 0 &&
                std::system(("openssl x509 -req -in " + d + "/server.csr -CA " + d +
                             "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " + d +
                             "/server.pem -days 2 -extfile " + d + "/ext.cnf" + quiet)
                                .c_str()) == 0;
        if (!ready) {
            return;
        }
        // The child's standard output becomes the write end, through which the server reports its
        // port as its first line.
        int out[2];
        if (::pipe(out) != 0) {
            ready = false;
            return;
        }
        const std::string script = std::string(NUV_DOWNLOAD_TEST_DIR) + "/tls_server.py";
        const std::string cert = d + "/server.pem", key = d + "/server.key";
        pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execlp("python3", "python3", script.c_str(), cert.c_str(), key.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent must have closed its own write end before reading. Otherwise fgets would
        // block forever if the child exits without printing, for instance when python3 cannot be
        // started.
        FILE* lines = ::fdopen(out[0], "r");
        char line[32] = {};
        ready = pid > 0 && lines && std::fgets(line, sizeof line, lines) != nullptr;
        // atoi returns 0 for text that is not a number, and the next line turns that into not
        // ready.
        port = ready ? std::atoi(line) : 0;
        ready = ready && port > 0;
        if (lines) {
            std::fclose(lines);
        }
    }

    static void TearDownTestSuite() {
        // The guard matters because kill with 0 or -1 would signal a whole group of processes,
        // this one included. waitpid then reaps the child.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
        // The error_code overload does not report a failed removal by throwing, so cleanup cannot
        // fail the suite.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void SetUp() override {
        if (!ready) {
            GTEST_SKIP() << "openssl or python3 is missing: no local TLS server";
        }
        NetworkWorldTest::SetUp();
    }
    void TearDown() override {
        // The CA file is set through a static call, so it would otherwise stay in force and the
        // unknown-authority test could find the authority trusted.
        engine::TlsTrust::SetCAFile("");
        NetworkWorldTest::TearDown();
    }

    // EXPECT is used because ASSERT needs a function returning void. After a timeout the
    // unfinished info is still returned, and the caller's own check on the response fails too.
    std::shared_ptr<Info> Fetch(const std::string& host, bool big) {
        auto info = FileDownloader::Download(
            "https://" + host + ":" + std::to_string(port) + "/file/150000", "", "", big);
        EXPECT_TRUE(RunUntil([&] {
            return info->response.Value() == Response::Sucess ||
                   info->response.Value() == Response::Error;
        }));
        return info;
    }

    // Static because the suite-level setup is static and its server is shared by the tests.
    static inline fs::path dir;
    static inline bool ready = false;
    static inline pid_t pid = 0;
    static inline int port = 0;
    engine::LogCapture log;
};

TEST_F(SecureDownloadTest, TrustedCertificateForTheHostDownloadsInBothModes) {
    engine::TlsTrust::SetCAFile((dir / "ca.pem").string());
    for (bool big : {true, false}) {
        auto info = Fetch("localhost", big);
        EXPECT_EQ(info->response.Value(), Response::Sucess) << big;
        EXPECT_EQ(ReadFile(info->filePath), Pattern(150000)) << big;
        // Removed so that the second mode has to produce the file itself and cannot pass on what
        // the first one left.
        std::filesystem::remove(info->filePath);
    }
}

TEST_F(SecureDownloadTest, UnknownAuthorityOrWrongHostNameIsAnError) {
    // The system store does not know the test authority.
    auto unknown = Fetch("localhost", true);
    EXPECT_EQ(unknown->response.Value(), Response::Error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "certificate of localhost rejected"));
    EXPECT_FALSE(fs::exists(unknown->filePath));
    // Trusted, but issued for "localhost", not for the address asked for.
    engine::TlsTrust::SetCAFile((dir / "ca.pem").string());
    // The authority is accepted now, so the host name is the only reason left for a rejection.
    auto wrongName = Fetch("127.0.0.1", true);
    EXPECT_EQ(wrongName->response.Value(), Response::Error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "certificate of 127.0.0.1 rejected"));
    // The normal mode must refuse the wrong name too, not just the big-file mode.
    auto wrongNameNormal = Fetch("127.0.0.1", false);
    EXPECT_EQ(wrongNameNormal->response.Value(), Response::Error);
}

}  // namespace
