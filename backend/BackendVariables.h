#pragma once
// The shared variables that carry the backend objects between components.
#include "backend/Records.h"
#include "framework/Variables.h"

namespace NuvBackend {
class Aws;
}
class AWSShell;

class AWSAPIObj : public ObjectVar<NuvBackend::Aws> {
public:
    using ObjectVar::ObjectVar;
    using ObjectVar::operator=;
};

// Holds the facade without owning it: the facade is a scene component.
class AWSShellObj : public ObjectVar<AWSShell> {
public:
    using ObjectVar::ObjectVar;
    using ObjectVar::operator=;
};

class NuvPlayerObj : public ObjectVar<NuvBackend::NuvPlayer> {
public:
    using ObjectVar::ObjectVar;
    using ObjectVar::operator=;
};
