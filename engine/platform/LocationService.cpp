#include "engine/platform/LocationService.h"

namespace engine {

namespace {

class NoLocationService final : public LocationService {
public:
    bool isEnabledByUser() const override { return false; }
    // Fails at once, so a caller waiting on the status is not left waiting.
    void Start(float, float) override { status_ = Status::Failed; }
    void Stop() override { status_ = Status::Stopped; }
    Status status() const override { return status_; }
    Fix lastData() const override { return {}; }

private:
    Status status_ = Status::Stopped;
};

std::unique_ptr<LocationService>& Installed() {
    static std::unique_ptr<LocationService> service = std::make_unique<NoLocationService>();
    return service;
}

}  // namespace

LocationService& LocationService::Current() {
    return *Installed();
}

void LocationService::SetCurrent(std::unique_ptr<LocationService> service) {
    // The previous service is destroyed here, so references obtained earlier from Current must not
    // be used afterwards.
    Installed() = service ? std::move(service) : std::make_unique<NoLocationService>();
}

}  // namespace engine
