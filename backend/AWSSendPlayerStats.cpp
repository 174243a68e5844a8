/*
 * Carries statistics between the game's float variables and the shell. OnLogin first shows the
 * averages kept in the preferences, then asks for the general entry, and LoadGeneralStats replaces
 * them when it arrives. OnQuizEnd sends the current values of stats. Only the index links a
 * variable, its preference key and a stored value, so the order of the vectors matters.
 */
#include "backend/AWSSendPlayerStats.h"

#include <ctime>

#include "backend/AWSShell.h"
#include "engine/platform/Preferences.h"
#include "framework/RequiredWires.h"

namespace {
using PlayerDelegate = DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>;
using StatsDelegate = DelegateGeneric<std::shared_ptr<NuvBackend::NuvStats>>;
}  // namespace

void AWSSendPlayerStats::OnEnable() {
    RequireWires("AWSSendPlayerStats", {{"awsObj", awsObj}});
    if (player) {
        subscriptions_.Add(player->ValueSet,
                           PlayerDelegate::Bind<&AWSSendPlayerStats::OnLogin>(this));
    }
    if (onQuizEnd) {
        subscriptions_.Add(onQuizEnd->Event,
                           DelegateVoid::Bind<&AWSSendPlayerStats::OnQuizEnd>(this));
    }
}

void AWSSendPlayerStats::OnDisable() {
    subscriptions_.Clear();
}

void AWSSendPlayerStats::OnLogin(const std::shared_ptr<NuvBackend::NuvPlayer>&) {
    auto& prefs = engine::Preferences::Shared();
    // Keys are the prefix and the index, "SG0", "SG1" and so on; a key not stored yet shows 0.
    for (std::size_t i = 0; i < gerals.size(); ++i) {
        if (gerals[i])
            gerals[i]->Value(prefs.GetFloat(SG + std::to_string(i), 0.0f));
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::int32_t today = local.tm_yday + 1;
    if (prefs.GetInt(DAY_OF_YEAR, -1) != today) {
        prefs.SetInt(DAY_OF_YEAR, today);
    }
    if (awsObj && awsObj->Value()) {
        awsObj->Value()->GetGeneralStats(
            StatsDelegate::Bind<&AWSSendPlayerStats::LoadGeneralStats>(this));
    }
}

void AWSSendPlayerStats::LoadGeneralStats(const std::shared_ptr<NuvBackend::NuvStats>& entry) {
    // count is the divisor below. With nothing counted, the averages already shown stay.
    if (!entry || entry->count == 0) {
        return;
    }
    auto& prefs = engine::Preferences::Shared();
    // The shorter list decides: surplus values are ignored, and surplus variables keep what
    // OnLogin gave them.
    const std::size_t n = std::min(entry->values.size(), gerals.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A value of 30 with a count of 4 gives 7.5.
        const float average = static_cast<float>(static_cast<double>(entry->values[i]) /
                                                 static_cast<double>(entry->count));
        if (gerals[i])
            gerals[i]->Value(average);
        // Stored even when the slot has no variable, ready for the next OnLogin.
        prefs.SetFloat(SG + std::to_string(i), average);
    }
}

void AWSSendPlayerStats::OnQuizEnd() {
    std::vector<float> list;
    list.reserve(stats.size());
    for (const FloatVar* s : stats) {
        // An empty slot sends 0 instead of being skipped, so the values after it keep their index.
        list.push_back(s ? s->Value() : 0.0f);
    }
    if (awsObj && awsObj->Value()) {
        awsObj->Value()->SaveStats(list);
    }
}
