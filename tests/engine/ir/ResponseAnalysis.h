#pragma once

#include "ImpulseResponseSets.h"

#include <complex>
#include <vector>

namespace kx260::test
{

/** The stored floats of a response in double precision, times a gain. */
std::vector<double> widen (const float* samples, int length, double gain = 1.0);

/** A tail as the engine's wet path plays it at the set's own rate: times the wet factor, through the voicing
    filters, times the wet rate gain. This is the plate model's tail. */
std::vector<double> playedTail (const OVN::ImpulseResponseSet& set, int damper);

/** The spectrum of x zero-padded to the power of two fftSize (bins 0 to fftSize / 2), and back to fftSize samples. */
std::vector<std::complex<double>> spectrumOf (const std::vector<double>& x, int fftSize);
std::vector<double> signalOf (const std::vector<std::complex<double>>& spectrum, int fftSize);

int nextPowerOfTwo (int n);

/** Zero-phase band-pass by FFT: unity from low to high Hz, cos^2 skirts a third of an octave wide outside. */
std::vector<double> bandPassed (const std::vector<double>& x, double low, double high, double sampleRate);

/** The octave band around a centre frequency. */
std::vector<double> octaveBand (const std::vector<double>& x, double centre, double sampleRate);

/** Reverberation time from the Schroeder integral sum_{k >= n} x[k]^2: 60 dB over the slope of the line fitted to
    its dB values between -5 and -35 dB. */
double schroederT60 (const std::vector<double>& x, double sampleRate);

/** R_x (l) = sum_n x[n] x[n + l] for l in [0, numLags). */
std::vector<double> autocorrelation (const std::vector<double>& x, int numLags);

/** The largest |sum_n x[n] y[n + l]| / sqrt (sum x^2 sum y^2) over |l| <= maxLag. */
double peakCrossCorrelation (const std::vector<double>& x, const std::vector<double>& y, int maxLag);

/** Centred moving average over width samples (shorter at the ends). */
std::vector<double> movingAverage (const std::vector<double>& x, int width);

double meanSquare (const std::vector<double>& x, std::size_t begin, std::size_t end);

double decibels (double powerRatio);

} // namespace kx260::test
