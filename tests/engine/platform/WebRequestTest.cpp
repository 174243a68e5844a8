// Web GET requests against a local server: redirects and headers, error statuses, refused
// protocols, aborts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/WebRequest.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WaitFor.h"

namespace {

using nuvtest::LocalHttpServer;
using Result = engine::WebRequest::Result;

// Runs GET requests against a small server on this machine, whose answer depends only on the
// requested path. A request is created with Get, started with Send and finishes only when the test
// drains the main-thread queue, so a test that never drained would never see a result. The fixture
// owns the server and the queue; requests are locals of the test body and are therefore gone
// before either. The four kinds of answer are a redirect, its target, a reply that stalls and a
// 404 for other paths.
void Serve(const LocalHttpServer::Request& request, LocalHttpServer::Reply& reply) {
    if (request.target == "/old") {
        reply.Send(LocalHttpServer::Head(
            301, "Moved Permanently", "Location: /new\r\nX-Hop: first\r\nContent-Length: 0\r\n"));
    } else if (request.target == "/new") {
        reply.Send(LocalHttpServer::Head(200, "OK", "X-Hop: final\r\nContent-Length: 5\r\n") +
                   "hello");
    } else if (request.target == "/slow") {
        // Promises 100 bytes and sends none, so the client is still waiting for the body while the
        // server sleeps.
        reply.Send(LocalHttpServer::Head(200, "OK", "Content-Length: 100\r\n"));
        reply.Sleep(3000);
    } else {
        reply.Send(LocalHttpServer::Response(404, "Not Found", "nope"));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    // Drains the main-thread queue until the request's answer has been delivered.
    ::testing::AssertionResult Drain(const engine::WebRequest& request) {
        // The drain runs on the test's own thread, between checks of isDone, and so plays the part
        // of the main loop.
        return nuvtest::RunUntil([&] { return request.isDone(); }, [this] { queue.Drain(); },
                                 "the request's answer");
    }
    LocalHttpServer server{Serve};
    engine::MainThreadQueue queue;
};

TEST_F(WebRequestTest, FollowsRedirectsAndKeepsTheLastResponsesHeaders) {
    auto request = engine::WebRequest::Get(server.base() + "/old");
    int calls = 0;
    request->Send(queue, [&] { ++calls; });
    EXPECT_FALSE(request->isDone());  // only the main thread's drain delivers
    ASSERT_TRUE(Drain(*request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->body(), "hello");
    // Both responses carry X-Hop, "first" from the redirect and "final" from the page, and the
    // later one must win. Header names are matched whatever their case.
    EXPECT_EQ(request->GetResponseHeader("x-hop"), "final");
    EXPECT_EQ(request->GetResponseHeader("CONTENT-LENGTH"), "5");
    // Only the redirect had this header, so finding it would mean headers of an earlier response
    // were kept.
    EXPECT_EQ(request->GetResponseHeader("Location"), std::nullopt);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ErrorStatusAndRefusedProtocolsAreFailures) {
    auto missing = engine::WebRequest::Get(server.base() + "/none");
    missing->Send(queue);
    ASSERT_TRUE(Drain(*missing));
    // The server did answer, in full, yet a 404 counts as a failure, with the status line as its
    // error text.
    EXPECT_EQ(missing->result(), Result::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");

    // The server is not involved: a file URL must be refused even where the file exists, and the
    // empty body shows nothing was read. The refusal arrives through the queue like any other
    // result.
    auto local = engine::WebRequest::Get("file:///etc/hostname");
    local->Send(queue);
    ASSERT_TRUE(Drain(*local));
    EXPECT_EQ(local->result(), Result::ConnectionError);
    EXPECT_TRUE(local->body().empty());
}

TEST_F(WebRequestTest, AnAbortedRequestIsNeverDelivered) {
    bool called = false;
    {
        auto request = engine::WebRequest::Get(server.base() + "/slow");
        // The flag lives outside the block because the callback refers to it and could run after
        // the request is gone.
        request->Send(queue, [&] { called = true; });
        // Gives the transfer time to get under way, so that the request is destroyed in the middle
        // of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // destroyed mid-transfer
    // Draining goes on for at least 200 ms, so a callback queued by mistake would still run and be
    // noticed.
    for (int i = 0; i < 100; ++i) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(called);
}

}  // namespace
