#pragma once
// Estimates whether the device can reach the internet: an echo probe to a public
// address, read every 5 seconds and classed by its round-trip time. Every network
// user waits for Safe before it starts a request.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/EchoProbe.h"
#include "framework/SubscriberList.h"
#include "framework/Variables.h"

class InternetConnectionVar;

class InternetConnectivity : public engine::Component {
public:
    enum class Connection : std::int32_t { Online = 0, BadConnection = 1, Offline = 2 };

    static constexpr float PROBE_WAIT = 5.0f;
    static constexpr int BAD_CONNECTION_MS = 200;

    // The probed address; a setting, with a public DNS resolver as the default.
    static std::string IP;

    static Connection Status() { return status_; }
    static float Time() { return time_; }
    static bool Safe();
    static SubscriberList<Connection> StatusChange;
    static InternetConnectivity* instance() { return instance_; }

    // Where probes and reachability come from; tests and headless runs replace them.
    using ProbeFactory = std::function<std::unique_ptr<engine::EchoProbe>(const std::string&)>;
    static void SetProbeFactory(ProbeFactory factory);
    static void SetReachability(std::function<bool()> reachable);
    static void ResetHooks();

    InternetConnectionVar* connectionVar = nullptr;
    std::unique_ptr<engine::EchoProbe> probe;
    float waitTime = 0;
    Connection backStatus = Connection::Offline;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartProbe();

    static InternetConnectivity* instance_;
    static Connection status_;
    static float time_;
};

class InternetConnectionVar : public VariableGeneric<InternetConnectivity::Connection> {
public:
    InternetConnectionVar() : VariableGeneric(InternetConnectivity::Connection::Offline) {}
    using VariableGeneric::operator=;
};
