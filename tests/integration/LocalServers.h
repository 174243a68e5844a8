// The two DynamoDB-compatible servers of the integration tests, started once per
// test program on free loopback ports and stopped by their process ids.
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

struct LocalServer {
    std::string name;
    std::string url;  // empty when the server could not be started
    std::string whyMissing;
    pid_t pid = -1;
};

class LocalServers {
public:
    static LocalServer& Moto();
    static LocalServer& Dynalite();
    // On CI a missing server fails the tests instead of skipping them.
    static bool Required();
    // Called once at the end of the program.
    static void StopAll();
};

// Credentials the local servers accept.
inline constexpr char LOCAL_ACCESS_KEY[] = "AKIDLOCALTESTS000000";
inline constexpr char LOCAL_SECRET_KEY[] = "local-tests-secret-key-0000000000000000";

// Registers (once per program) the test environment that puts those credentials in
// the process environment, clears any real endpoint, and stops the servers at the end.
bool UseLocalServers();

// Runs a command, collecting standard output; returns the exit status.
int RunCommand(const std::vector<std::string>& argv, std::string* output = nullptr,
               const std::string& stdinText = {}, std::string* errorOutput = nullptr);
