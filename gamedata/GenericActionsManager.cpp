/*
 * Turns changes of watched variables into one-time events, with each action's `complete_` flag
 * shared between firing and the save code. Loading writes that flag directly and so runs no event.
 * Actions that wait for the save subscribe in two steps: enabling listens for the load callback,
 * which then attaches the subclass's own listeners.
 */
#include "gamedata/GenericActionsManager.h"

namespace ActionsEvent {

using GameData::ByteForm::ReadByte;
using GameData::ByteForm::ReadUInt16;
using GameData::ByteForm::WriteByte;
using GameData::ByteForm::WriteUInt16;
using IntDelegate = Delegate<std::int32_t>;

void GenericAction::Fire() {
    if (complete_) {
        return;
    }
    // Set before the event runs, so a listener that leads back here returns at the check above
    // instead of firing again.
    complete_ = true;
    OnComplete.Invoke();
}

void GenericActionsManager::ToByteArray(GameData::ByteForm::Bytes& out) const {
    WriteUInt16(out, static_cast<std::uint16_t>(actions.size()));
    for (const GenericAction* action : actions) {
        WriteUInt16(out, static_cast<std::uint16_t>(action->id));
        WriteByte(out, action->complete_ ? 1 : 0);
    }
}

bool GenericActionsManager::FromByteArray(GameData::ByteForm::ByteView in, std::size_t& pos) {
    std::size_t at = pos;
    std::uint16_t raw = 0;
    if (!ReadUInt16(in, at, raw)) {
        return false;
    }
    // Read as signed: a stored 0xFFFF becomes -1 and counts as an empty section, with its two
    // bytes consumed.
    const auto count = static_cast<std::int16_t>(raw);
    if (count <= 0) {
        pos = at;
        return true;
    }
    // Each entry takes 3 bytes, so a count of 4 needs 12 left. Checking before the loop keeps
    // flags and `pos` untouched on failure.
    if (in.size() - at < static_cast<std::size_t>(count) * 3) {
        return false;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        std::uint16_t idRaw = 0;
        std::uint8_t done = 0;
        ReadUInt16(in, at, idRaw);
        ReadByte(in, at, done);
        for (GenericAction* action : actions) {
            if (action->id == static_cast<std::int16_t>(idRaw)) {
                // Any byte other than 1 clears the flag, so a load can also rearm an action that
                // had fired.
                action->complete_ = done == 1;
            }
        }
    }
    pos = at;
    return true;
}

void ActionIntro::OnEnable() {
    if (uiState)
        subscriptions_.Add(uiState->ValueChange, IntDelegate::Bind<&ActionIntro::OnState>(this));
}

void ActionIntro::OnDisable() {
    subscriptions_.Clear();
}

void ActionIntro::OnState(const std::int32_t& state) {
    if (state == STATUS_SCREEN) {
        Fire();
    }
}

void WaitingForSaveAction::OnEnable() {
    if (onDataLoaded) {
        subscriptions_.Add(onDataLoaded->Event,
                           DelegateVoid::Bind<&WaitingForSaveAction::OnLoaded>(this));
    }
}

void WaitingForSaveAction::OnDisable() {
    subscriptions_.Clear();
    listening_.Clear();
}

void WaitingForSaveAction::OnLoaded() {
    // Only the first load counts: restored values never fire an action.
    subscriptions_.Clear();
    if (listening_.Empty()) {
        StartListening(listening_);
    }
}

void ActionLevelEnd::StartListening(Subscriptions& listening) {
    if (levelMax) {
        listening.Add(levelMax->ValueSet, IntDelegate::Bind<&ActionLevelEnd::OnLevel>(this));
    }
}

void ActionLevelEnd::OnLevel(const std::int32_t& value) {
    // Exact match: with `level_` 1, a jump from 0 to 2 does not fire.
    if (value == level_) {
        Fire();
    }
}

void ActionLevelInit::StartListening(Subscriptions& listening) {
    if (levelMax) {
        listening.Add(levelMax->ValueChange, IntDelegate::Bind<&ActionLevelInit::OnLevel>(this));
    }
    if (uiState) {
        listening.Add(uiState->ValueChange, IntDelegate::Bind<&ActionLevelInit::OnState>(this));
    }
}

void ActionLevelInit::OnLevel(const std::int32_t&) {
    // Remembers that the level changed after the load; a restored level alone leaves this false,
    // so reaching the status screen does not fire.
    waiting = true;
}

void ActionLevelInit::OnState(const std::int32_t& state) {
    if (!Complete() && state == STATUS_SCREEN && waiting && levelMax &&
        levelMax->Value() == level_) {
        Fire();
    }
}

}  // namespace ActionsEvent
