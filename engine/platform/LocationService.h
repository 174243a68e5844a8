#pragma once
// The device location service. Desktops have none: the default service reports
// that the user has not enabled it, so callers go straight to their fall-back.
// A platform that has one (or a test) installs its own.
#include <memory>

namespace engine {

class LocationService {
public:
    enum class Status { Stopped, Initializing, Running, Failed };

    struct Fix {
        float latitude = 0;
        float longitude = 0;
    };

    virtual ~LocationService() = default;
    virtual bool isEnabledByUser() const = 0;
    virtual void Start(float desiredAccuracyMetres, float updateDistanceMetres) = 0;
    virtual void Stop() = 0;
    virtual Status status() const = 0;
    virtual Fix lastData() const = 0;

    static LocationService& Current();
    // Null restores the default service.
    static void SetCurrent(std::unique_ptr<LocationService> service);
};

}  // namespace engine
