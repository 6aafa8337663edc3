#pragma once

namespace Tarsel::Code::Infrastructure::Generators::Interfaces {

// Uniform draws; the rules take one by reference so tests and the engine can supply a seeded one.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A decimal in [min, max].
    virtual float Range(float min, float max) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Generators::Interfaces
