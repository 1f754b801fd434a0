#pragma once

#include "SpriteToggle.h"

// The bypass footswitch: a toggle with its own pictures (up and pressed).
class SpriteFootswitch : public SpriteToggle
{
public:
    ~SpriteFootswitch() override = default;
};
