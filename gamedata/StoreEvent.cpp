/*
 * Links a campaign's definition with the player's progress in it and carries that progress through
 * the save blob. Setup has to give the definition its dates before FromEvent copies them into a
 * new campaign. A record holds only the id, the completed flag, the dates and the area's progress,
 * so a loaded campaign needs SetEvent to regain its name, database id and stage contents.
 */
#include "gamedata/StoreEvent.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Log.h"

namespace GameData {

void StoreEventSchedule::SetDayTexts(std::string startDay, std::string endDay) {
    startDate_ = std::move(startDay);
    endDate_ = std::move(endDay);
}

// Adds the year of `now` to both day texts: "24/12" in 2024 is parsed as "24/12/2024".
void StoreEventSchedule::Setup(LocalDateTime now) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", now.Year());
    const auto start = LocalDateTime::ParseDayMonthYear(startDate_ + "/" + year);
    if (start) {
        startCurrent = *start;
    } else {
        startCurrent = LocalDateTime::MinValue();
        engine::Log::Error("Could not format a date time from startDate");
    }
    const auto end = LocalDateTime::ParseDayMonthYear(endDate_ + "/" + year);
    if (end) {
        endCurrent = *end;
    } else {
        // No date lies before the lowest one, so with this end DateIsInRange is false for every
        // day.
        endCurrent = LocalDateTime::MinValue();
        engine::Log::Error("Could not format a date time from endDateString");
    }
}

// Both bounds are exclusive: the exact start moment is outside, and so is the end moment.
bool StoreEventSchedule::DateIsInRange(LocalDateTime now) const {
    return startCurrent < now && endCurrent > now;
}

bool StoreEvent::DateIsInRange(LocalDateTime now) const {
    return startDate < now && endDate > now;
}

void StoreEvent::FromEvent(const std::shared_ptr<StoreEventSchedule>& ev) {
    completed = false;
    eventScheduredID = ev->id;
    startDate = ev->startCurrent;
    endDate = ev->endCurrent;
    databaseId = ev->databaseId;
    // The campaign gets an area object of its own, so that progress is not written into the
    // definition's. The dates above must be set before SetEvent, which puts them in the name.
    area = Area::NewFromClone(*ev->area);
    SetEvent(ev);
}

void StoreEvent::SetEvent(const std::shared_ptr<StoreEventSchedule>& ev) {
    eventScheduled = ev;
    databaseId = ev->databaseId;
    // Uses the campaign's own dates, not the definition's, which Setup may since have moved to
    // another year.
    name = ev->eventName + " - " + startDate.FormatDayMonthYear() + " - " +
           endDate.FormatDayMonthYear();
    area->CopyProperties(*ev->area);
    area->Configure(ev->questionEasyPoints, ev->questionMedumPoints, ev->questionHardPoints, false);
    area->name = ev->eventName;
    // Judged on the area as now defined, so this replaces the flag read from the save.
    completed = area->IsComplete();
}

void StoreEvent::ToByteArray(ByteForm::Bytes& out) const {
    ByteForm::WriteByte(out, eventScheduredID);
    ByteForm::WriteByte(out, completed ? 1 : 0);
    ByteForm::WriteInt64(out, startDate.Ticks());
    ByteForm::WriteInt64(out, endDate.Ticks());
    area->ToByteArray(out);
}

// Reads through a local position and assigns the fields only once the area has been read too. The
// fixed part takes 1 + 1 + 8 + 8 = 18 bytes.
bool StoreEvent::FromByteArray(ByteForm::ByteView in, std::size_t& pos) {
    std::size_t at = pos;
    std::uint8_t id = 0;
    std::uint8_t done = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    if (!ByteForm::ReadByte(in, at, id) || !ByteForm::ReadByte(in, at, done) ||
        !ByteForm::ReadInt64(in, at, start) || !ByteForm::ReadInt64(in, at, end)) {
        return false;
    }
    auto saved = Area::NewFromByteArray(in, at);
    if (!saved) {
        return false;
    }
    eventScheduredID = id;
    completed = done == 1;
    startDate = LocalDateTime::FromTicks(start);
    endDate = LocalDateTime::FromTicks(end);
    area = std::move(saved);
    pos = at;
    return true;
}

void WriteStoreEvents(ByteForm::Bytes& out, const StoreEventList& events) {
    // The count has two bytes; a list longer than that cannot be met in one lifetime.
    const std::size_t count = std::min<std::size_t>(events.size(), 65535);
    ByteForm::WriteUInt16(out, static_cast<std::uint16_t>(count));
    // Stops at the written count, not the list size, so the reader finds exactly the records it
    // was told of. Entries must not be null.
    for (std::size_t i = 0; i < count; ++i) {
        events[i]->ToByteArray(out);
    }
}

// Collects into a local list: a count of 3 followed by two whole records fails and hands over
// none. A count of 0 succeeds and empties `read`.
bool ReadStoreEvents(ByteForm::ByteView in, std::size_t& pos, StoreEventList& read) {
    std::size_t at = pos;
    std::uint16_t count = 0;
    if (!ByteForm::ReadUInt16(in, at, count)) {
        return false;
    }
    StoreEventList events;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto ev = std::make_shared<StoreEvent>();
        if (!ev->FromByteArray(in, at)) {
            return false;
        }
        events.push_back(std::move(ev));
    }
    read = std::move(events);
    pos = at;
    return true;
}

}  // namespace GameData
