#pragma once
// Store campaigns: the editor-made definition (StoreEventSchedule) and the
// player's progress in one campaign (StoreEvent), which the save blob carries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Area.h"
#include "gamedata/ByteForm.h"
#include "gamedata/LocalDateTime.h"

namespace GameData {

class StoreEventSchedule {
public:
    static constexpr const char* DATE_FORMAT = "dd/MM/yyyy";

    std::string assetName;  // the definition's name in the content files
    std::string eventName;
    std::uint8_t id = 0;
    std::string databaseId;
    LocalDateTime startCurrent;
    LocalDateTime endCurrent;
    std::int32_t questionEasyPoints = 0;
    std::int32_t questionMedumPoints = 0;
    std::int32_t questionHardPoints = 0;
    std::shared_ptr<Area> area = std::make_shared<Area>();
    std::string eventImage;
    std::string eventDescription;

    // Day and month texts, "dd/MM"; the end day is the first day the campaign no
    // longer runs.
    void SetDayTexts(std::string startDay, std::string endDay);
    const std::string& StartDateText() const { return startDate_; }
    const std::string& EndDateText() const { return endDate_; }

    // This year's dates from the day texts, as local midnight.
    void Setup(LocalDateTime now);
    bool DateIsInRange(LocalDateTime now) const;

private:
    std::string startDate_;
    std::string endDate_;
};

class StoreEvent {
public:
    std::string name;
    std::string databaseId;
    std::uint8_t eventScheduredID = 0;
    std::shared_ptr<StoreEventSchedule> eventScheduled;
    LocalDateTime startDate;
    LocalDateTime endDate;
    bool completed = false;
    std::shared_ptr<Area> area = std::make_shared<Area>();

    bool DateIsInRange(LocalDateTime now) const;
    // Starts a new campaign from a definition.
    void FromEvent(const std::shared_ptr<StoreEventSchedule>& ev);
    // Attaches the definition: names, stage contents and points; recomputes completed.
    void SetEvent(const std::shared_ptr<StoreEventSchedule>& ev);

    void ToByteArray(ByteForm::Bytes& out) const;
    // Reads id, completed, dates and the area counters; false on a short record,
    // leaving this campaign and the position unchanged.
    bool FromByteArray(ByteForm::ByteView in, std::size_t& pos);
};

using StoreEventList = std::vector<std::shared_ptr<StoreEvent>>;

// The campaigns section of the save blob: uint16 count, then each campaign.
void WriteStoreEvents(ByteForm::Bytes& out, const StoreEventList& events);
// The whole section into `read`, or false with `read` and the position unchanged
// when the bytes end inside it.
bool ReadStoreEvents(ByteForm::ByteView in, std::size_t& pos, StoreEventList& read);

}  // namespace GameData
