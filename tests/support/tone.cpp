#include "support/tone.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>

namespace testsupport {
namespace {

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

void le(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
}

}  // namespace

std::string tone_wav(int rate, double hz, int samples) {
    constexpr double kAmplitude = 100;  // of 127, clear of clipping in any resampler
    std::string w = "RIFF";
    le(w, uint32_t(36 + samples), 4);
    w += "WAVEfmt ";
    le(w, 16, 4), le(w, 1, 2), le(w, 1, 2), le(w, uint32_t(rate), 4), le(w, uint32_t(rate), 4), le(w, 1, 2),
        le(w, 8, 2);
    w += "data";
    le(w, uint32_t(samples), 4);
    for (int i = 0; i < samples; ++i)
        w += char(128 + std::lround(kAmplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return w;
}

double tone_frequency(const std::vector<int16_t>& samples, size_t from, size_t n, int rate) {
    if (n < 4 || from + n > samples.size()) return 0;
    // A Hann window keeps the leakage of the window's ends out of the neighbouring bins.
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i)
        a[i] = samples[from + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
    fft(a);
    size_t peak = 1;
    for (size_t k = 2; k < n / 2 - 1; ++k)
        if (std::abs(a[k]) > std::abs(a[peak])) peak = k;
    // The peak between the bins: the windowed spectrum's maximum, narrowed down around the bin.
    auto magnitude = [&](double bin) {
        std::complex<double> sum = 0, turn = std::polar(1.0, -2 * std::numbers::pi * bin / double(n)), w = 1;
        for (size_t i = 0; i < n; ++i, w *= turn)
            sum += double(samples[from + i]) * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n))) * w;
        return std::abs(sum);
    };
    double low = double(peak) - 1, high = double(peak) + 1;
    for (int step = 0; step < 40; ++step) {
        double a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (magnitude(a) < magnitude(b))
            low = a;
        else
            high = b;
    }
    return (low + high) / 2 * rate / double(n);
}

double steady_frequency(const std::vector<int16_t>& samples, size_t from, size_t length, int rate) {
    std::vector<double> found;
    for (size_t at = from; at + length <= samples.size(); at += length)
        found.push_back(tone_frequency(samples, at, length, rate));
    if (found.empty()) return 0;
    std::sort(found.begin(), found.end());
    return found[found.size() / 2];
}

size_t first_sound(const std::vector<int16_t>& samples, int threshold, size_t from) {
    for (size_t i = from; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) >= threshold) return i;
    return samples.size();
}

size_t end_of_sound(const std::vector<int16_t>& samples, int threshold, size_t from) {
    for (size_t i = samples.size(); i > from; --i)
        if (std::abs(int(samples[i - 1])) >= threshold) return i;
    return from;
}

int count_gaps(const std::vector<int16_t>& samples, int threshold, size_t min_length) {
    size_t begin = first_sound(samples, threshold), end = end_of_sound(samples, threshold);
    int gaps = 0;
    size_t quiet = 0;
    for (size_t i = begin; i < end; ++i) {
        quiet = std::abs(int(samples[i])) < threshold ? quiet + 1 : 0;
        if (quiet == min_length) ++gaps;
    }
    return gaps;
}

}  // namespace testsupport
