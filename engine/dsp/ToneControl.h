#pragma once

#include <vector>

// Second-order tone filter derived from the pedal's tone network (a 20 kOhm
// pot between two RC legs), turned into a biquad by the bilinear transform.
// Runs in double precision, one channel.
class ToneControl
{
public:
    ToneControl() = default;

    void prepare (double newSampleRate);
    void setTone (float tone);
    void reset();
    bool hasFiniteState() const noexcept;
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    double getB0() const noexcept { return b0; }
    double getB1() const noexcept { return b1; }
    double getB2() const noexcept { return b2; }
    double getA1() const noexcept { return a1; }
    double getA2() const noexcept { return a2; }

private:
    double sampleRate = 48000.0;
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    std::vector<double> z1;
    std::vector<double> z2;
};
