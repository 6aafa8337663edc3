#pragma once
#include <cstdint>
#include <string_view>

// The scenes; the one to load is found by the member's name. Game is never loaded.
enum class SceneType : std::int32_t { None = 0, FirstLoadScene = 1, Title = 2, Lobby = 3, Game = 4, BingoGame = 5 };

constexpr std::string_view SceneName(SceneType type) {
    switch (type) {
        case SceneType::FirstLoadScene: return "FirstLoadScene";
        case SceneType::Title: return "Title";
        case SceneType::Lobby: return "Lobby";
        case SceneType::Game: return "Game";
        case SceneType::BingoGame: return "BingoGame";
        default: return "None";
    }
}

// The curtain drawn over a scene switch; None switches without one.
enum class LoadingType : std::int32_t { None = -1, Fade_Default = 0 };
