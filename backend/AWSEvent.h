#pragma once
// The action names of the player activity records.
namespace AWSEvent {
inline constexpr const char* GAME_LOGGED = "GAME_LOGGED";
inline constexpr const char* GAME_QUIT = "GAME_QUIT";
inline constexpr const char* GAME_PAUSE = "GAME_PAUSE";
inline constexpr const char* GAME_RESUME = "GAME_RESUME";
inline constexpr const char* CONFIG_AVATAR = "CONFIG_AVATAR";
inline constexpr const char* ENTER_MENU = "ENTER_MENU";
inline constexpr const char* INIT_QUIZ = "INIT_QUIZ";
inline constexpr const char* ENDED_QUIZ = "ENDED_QUIZ";
}  // namespace AWSEvent
