/*
 * Keeps a shared estimate of connection quality by repeating one echo probe. Start resets the
 * state and sends the first probe; Update lets the wait run out, classes the result, announces it
 * and sends the next. Only the component held in instance_ does this work. Safe combines the last
 * classification with a fresh reachability check.
 */
#include "framework/InternetConnectivity.h"

#include "engine/core/World.h"
#include "engine/platform/Reachability.h"

std::string InternetConnectivity::IP = "8.8.8.8";
SubscriberList<InternetConnectivity::Connection> InternetConnectivity::StatusChange;
InternetConnectivity* InternetConnectivity::instance_ = nullptr;
InternetConnectivity::Connection InternetConnectivity::status_ = Connection::Offline;
float InternetConnectivity::time_ = InternetConnectivity::PROBE_WAIT;

namespace {
InternetConnectivity::ProbeFactory& Factory() {
    static InternetConnectivity::ProbeFactory f;
    return f;
}
std::function<bool()>& Reachable() {
    static std::function<bool()> f;
    return f;
}
}  // namespace

void InternetConnectivity::SetProbeFactory(ProbeFactory factory) {
    Factory() = std::move(factory);
}
void InternetConnectivity::SetReachability(std::function<bool()> reachable) {
    Reachable() = std::move(reachable);
}
void InternetConnectivity::ResetHooks() {
    Factory() = nullptr;
    Reachable() = nullptr;
}

bool InternetConnectivity::Safe() {
    // BadConnection also returns false here, so a slow link holds callers back just as Offline
    // does.
    if (status_ != Connection::Online) {
        return false;
    }
    return Reachable() ? Reachable()() : engine::NetworkReachable(IP);
}

void InternetConnectivity::Awake() {
    if (instance_ && instance_ != this && !instance_->destroyed()) {
        RemoveSelf();
        return;
    }
    instance_ = this;
    KeepAlive();
}

void InternetConnectivity::Start() {
    // A duplicate that asked for its own removal in Awake must not reset the shared state.
    if (instance_ != this) {
        return;
    }
    status_ = Connection::Offline;
    time_ = PROBE_WAIT;
    backStatus = Connection::Offline;
    if (connectionVar) {
        connectionVar->Value(Connection::Offline);
    }
    StartProbe();
}

void InternetConnectivity::StartProbe() {
    probe = Factory() ? Factory()(IP) : engine::EchoProbe::Start(IP, PROBE_WAIT);
    waitTime = 0;
}

void InternetConnectivity::Update() {
    if (instance_ != this) {
        return;
    }
    // An early answer is not read until the wait has passed PROBE_WAIT; a probe still unanswered
    // by then counts as Offline.
    if (waitTime <= PROBE_WAIT) {
        waitTime += world().clock().deltaTime();
        return;
    }
    if (probe && probe->IsDone() && probe->Answered()) {
        const int ms = probe->RoundTripMs();
        // 199 ms is Online with a time of 0.199 s; 200 ms is already BadConnection.
        status_ = ms >= BAD_CONNECTION_MS ? Connection::BadConnection : Connection::Online;
        time_ = static_cast<float>(ms) * 0.001f;
    } else {
        status_ = Connection::Offline;
        time_ = PROBE_WAIT;
    }
    // backStatus limits StatusChange to real changes, while connectionVar is set after every
    // probe.
    if (status_ != backStatus) {
        backStatus = status_;
        if (!StatusChange.Empty()) {
            StatusChange.Raise(status_);
        }
    }
    if (connectionVar) {
        connectionVar->Value(status_);
    }
    StartProbe();
}

void InternetConnectivity::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}
