// A small HTTP server on a free loopback port, run on threads of the test program,
// so tests script exactly what the other side sends: statuses, slow or cut bodies,
// odd headers. Each connection gets one request and is closed after the handler.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nuvtest {

// One thread accepts and each accepted connection gets a thread of its own, which reads the
// request, records it and calls the handler. Handlers for different connections can therefore run
// at the same time, and state they share with the test needs its own lock or atomics.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::string head;    // the whole request head
    };

    // Borrows the socket and the server's stop flag. Serve closes the socket as soon as the
    // handler returns, so a handler must not keep the Reply for later.
    class Reply {
    public:
        Reply(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
        // False once the client has gone.
        bool Send(std::string_view bytes) {
            while (!bytes.empty()) {
                // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // write to a closed connection into an error return; without it SIGPIPE would end
                // the whole test program.
                const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (n <= 0) {
                    return false;
                }
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
            return true;
        }
        // Sleeps, but wakes at once when the server stops.
        void Sleep(int milliseconds) {
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            // Sleeps in slices of 2 ms so that the destructor, which joins this thread, does not
            // have to wait out a long scripted delay.
            while (!stopping_ && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        bool stopping() const { return stopping_; }

    private:
        int fd_;
        const std::atomic<bool>& stopping_;
    };

    using Handler = std::function<void(const Request&, Reply&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;  // the kernel picks a free port
        socklen_t len = sizeof addr;
        // The address was bound with port 0, so getsockname has to run after bind: it overwrites
        // `addr` with the port the kernel chose, and `port_` is read from there.
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 64) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        port_ = ntohs(addr.sin_port);
        // Started last, when the listening socket is ready and `port_` is set. A client can
        // connect as soon as the constructor returns, as the kernel queues connections from listen
        // on.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    // The order matters. The flag goes up first so the loops end, then the acceptor is joined so
    // that no new worker can be added, and only then are the workers collected. They are joined
    // outside the lock because Serve takes the same mutex to record its request; holding it here
    // could deadlock. A handler that waits by other means than Reply::Sleep should watch
    // `stopping()`, or it delays this destructor.
    ~LocalHttpServer() {
        stopping_ = true;
        acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& w : workers) {
            w.join();
        }
        ::close(listen_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Counts by the exact target, query included, so "/a" and "/a?x=1" are separate entries. The
    // count goes up before the handler runs, so a request shows here while its answer is still
    // being sent.
    int Hits(const std::string& target) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(target);
        return it == hits_.end() ? 0 : it->second;
    }
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

    // `headers` is pasted in as it is, so each header in it must end with its own "\r\n", as in
    // "ETag: x\r\n". The blank line that ends the head is added here.
    static std::string Head(int status, std::string_view reason, std::string_view headers = {}) {
        return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n" +
               std::string(headers) + "Connection: close\r\n\r\n";
    }
    // The announced length is the real size of `body`. To script a cut or wrong-length body, send
    // a Head with a Content-Length of your own and then other bytes.
    static std::string Response(int status, std::string_view reason, std::string_view body,
                                std::string_view contentType = "application/octet-stream") {
        return Head(status, reason,
                    "Content-Type: " + std::string(contentType) +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
               std::string(body);
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            pollfd p{listen_, POLLIN, 0};
            // The 20 ms limit brings the loop back to the stop flag even when nobody connects; a
            // plain blocking accept would leave the destructor waiting in join.
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string head;
        char chunk[4096];
        // Reads up to the blank line that ends the head, or until about 64 KiB have come without
        // one. Body bytes that arrive in the same chunk stay in `head`; a body arriving later is
        // not read.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd p{fd, POLLIN, 0};
            if (stopping_ || ::poll(&p, 1, 20) < 0) {
                break;
            }
            // A poll that timed out leaves `revents` at 0, so this goes round again and rechecks
            // the stop flag.
            if (!(p.revents & (POLLIN | POLLHUP))) {
                continue;
            }
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                break;
            }
            head.append(chunk, static_cast<std::size_t>(n));
        }
        Request request;
        request.head = head;
        const auto sp1 = head.find(' ');
        // Cuts the request line at its first two spaces: in "GET /a?b=1 HTTP/1.1" they are at 3
        // and 10, which gives the target "/a?b=1". Without two spaces nothing is recorded, the
        // handler is not called and the connection is just closed.
        const auto sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
        if (sp2 != std::string::npos) {
            request.method = head.substr(0, sp1);
            request.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
            {
                std::lock_guard lock(mutex_);
                ++hits_[request.target];
                targets_.push_back(request.target);
            }
            Reply reply(fd, stopping_);
            handler_(request, reply);
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, int> hits_;
    std::vector<std::string> targets_;
};

}  // namespace nuvtest
