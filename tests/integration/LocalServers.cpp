// Starting and stopping the local DynamoDB-compatible servers of the integration tests.
#include "LocalServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dynamo/HttpDynamo.h"

// Each server is started by the first call to its accessor and then lives in a function-local
// static, so later calls in the same program get the same object. An accessor checks that the
// program is installed, picks a port and hands over to Start, which forks the process and polls it
// until it answers. The outcome is left in the LocalServer: a filled url means usable, an empty
// one comes with a reason in whyMissing, and a pid above zero means there is a process to stop.
// RunCommand stands apart and runs one command to its end.
extern char** environ;

namespace {

// Binding to port 0 makes the kernel choose an unused port, and getsockname reads back which one.
// The socket is closed before returning so that the server can bind the same port.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) {
        return false;
    }
    std::string all = path;
    std::size_t start = 0;
    // With <= the piece after the last colon is tried too. For "a:b" the pieces are "a" (start 0)
    // and "b" (start 2); then start becomes 4, past the size of 3, and the loop ends.
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        if (access((all.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // Taken before the fork, because the child compares it with getppid: a parent that died before
    // prctl took effect would never trigger the death signal.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes when the test program goes, even on a crash.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(127);
        }
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        if (null >= 0) {
            dup2(null, 0);
        }
        execvp(args[0], args.data());
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers the child
        // copied from the test program.
        _exit(127);
    }
    return pid;
}

// Waits until the server answers a ListTables call.
bool WaitReady(LocalServer& server) {
    dynamo::HttpDynamoConfig config;
    config.endpoint = server.url;
    config.accessKeyId = "AKIDLOCALTESTS000000";
    config.secretAccessKey = "local-tests-secret-key-0000000000000000";
    // One attempt per call, since the loop below does the retrying.
    config.maxAttempts = 1;
    config.connectTimeoutMs = 500;
    config.requestTimeoutMs = 2000;
    dynamo::HttpDynamo client(config);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(server.pid, &status, WNOHANG) == server.pid) {
            // waitpid has reaped the child, so its pid may be reused; -1 keeps Stop from
            // signalling a stranger. After a timeout the pid stays set and Stop can still end the
            // process.
            server.pid = -1;
            return false;
        }
        try {
            client.ListTables();
            return true;
        } catch (const dynamo::Error&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return false;
}

void Start(LocalServer& server, const std::vector<std::string>& argv, int port) {
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("nuv_" + server.name + "_" + std::to_string(getpid()) + ".log"))
                                .string();
    server.pid = Spawn(argv, log);
    // Negative only when fork failed. A failed exec shows up as an early exit, which WaitReady
    // notices.
    if (server.pid < 0) {
        server.whyMissing = "could not start " + argv[0];
        return;
    }
    server.url = "http://127.0.0.1:" + std::to_string(port);
    if (!WaitReady(server)) {
        server.whyMissing = server.name + " did not answer; see " + log;
        server.url.clear();
    }
}

void Stop(LocalServer& server) {
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        int status = 0;
        // Fifty polls of 100 ms give the server about 5 seconds to end by itself before SIGKILL.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(server.pid, &status, WNOHANG) == server.pid) {
                server.pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(server.pid, SIGKILL);
        waitpid(server.pid, &status, 0);
        server.pid = -1;
    }
}

}  // namespace

LocalServer& LocalServers::Moto() {
    static LocalServer server = [] {
        LocalServer s;
        s.name = "moto";
        if (!OnPath("moto_server")) {
            s.whyMissing = "moto_server is not installed";
            return s;
        }
        const int port = FreePort();
        Start(s, {"moto_server", "-H", "127.0.0.1", "-p", std::to_string(port)}, port);
        return s;
    }();
    return server;
}

LocalServer& LocalServers::Dynalite() {
    static LocalServer server = [] {
        LocalServer s;
        s.name = "dynalite";
        if (access(NUV_DYNALITE_CLI, R_OK) != 0 || !OnPath("node")) {
            s.whyMissing = std::string("dynalite is not installed at ") + NUV_DYNALITE_CLI +
                           " (make test installs it)";
            return s;
        }
        const int port = FreePort();
        Start(s,
              {"node", NUV_DYNALITE_CLI, "--host", "127.0.0.1", "--port", std::to_string(port),
               "--createTableMs", "0", "--deleteTableMs", "0", "--updateTableMs", "0"},
              port);
        return s;
    }();
    return server;
}

bool LocalServers::Required() {
    // Only the exact text true counts; CI=1 gives the same answer as an unset variable.
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

void LocalServers::StopAll() {
    Stop(Moto());
    Stop(Dynalite());
}

int RunCommand(const std::vector<std::string>& argv, std::string* output,
               const std::string& stdinText, std::string* errorOutput) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child must not keep in[1], or it would never see the end of its own input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; while it held out[1] or err[1] open, the drains below
    // would never reach end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return -1;
    }
    // Small inputs: write all, then read both outputs on two threads.
    std::thread writer([&] {
        std::size_t done = 0;
        while (done < stdinText.size()) {
            const ssize_t n = write(in[1], stdinText.data() + done, stdinText.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        close(in[1]);
    });
    // Reads even when there is nowhere to store the text, since a full pipe would block the
    // command. Output is appended, so a string reused over several calls keeps the earlier text.
    auto drain = [](int fd, std::string* into) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            if (into) {
                into->append(buffer, static_cast<std::size_t>(n));
            }
        }
        close(fd);
    };
    std::thread errReader([&] { drain(err[0], errorOutput); });
    drain(out[0], output);
    errReader.join();
    writer.join();
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 also stands for a command ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
