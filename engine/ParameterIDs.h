#pragma once

#include <array>

// The parameters' IDs as hosts, saved states and presets know them. Never
// change one: projects and preset files refer to them.
namespace ParamIDs
{
    inline constexpr const char* drive = "drive";
    inline constexpr const char* tone = "tone";
    inline constexpr const char* level = "level";
    inline constexpr const char* bypass = "bypass";
    inline constexpr const char* bypassMode = "bypassMode";
    inline constexpr const char* oversampling = "oversampling";
    inline constexpr const char* diodeMode = "diodeMode";

    // In the order of the parameter tree.
    inline constexpr std::array<const char*, 7> all { drive, tone, level, bypass, bypassMode, oversampling, diodeMode };
}

// The entry indices of the choice parameters.
namespace DiodeMode
{
    enum Index : int
    {
        vintage = 0,
        modern = 1,
        open = 2
    };

    // The entries' names, by index: the parameter's choices as hosts show
    // them, and the factory presets' categories.
    inline constexpr std::array<const char*, 3> kNames { "Vintage", "Modern", "Open" };
}

namespace OversamplingFactor
{
    enum Index : int
    {
        x2 = 0,
        x4 = 1,
        x8 = 2
    };
}

namespace BypassMode
{
    enum Index : int
    {
        soft = 0,
        hard = 1
    };
}
