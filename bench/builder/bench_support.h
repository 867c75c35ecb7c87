#pragma once
// What the image benchmarks share: process CPU time, peak memory, and the baseline they compare against,
// decoding a photo alone with the float IDCT.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

#include "builder/jpeg_codec.h"

namespace lumadrin::bench {

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct DecodeResult {
    std::int32_t width, height;
};

// The baseline: every row decoded at full size with the float IDCT and thrown away.
inline DecodeResult DecodeOnly(const std::filesystem::path& path) {
    JpegDecoder decoder(path);
    decoder.cinfo().dct_method = JDCT_FLOAT;
    decoder.Start();
    constexpr std::int32_t kRows = 16;
    const auto row_bytes = static_cast<std::size_t>(decoder.cinfo().output_width) *
                           static_cast<std::size_t>(decoder.cinfo().output_components);
    std::vector<JSAMPLE> buffer(row_bytes * kRows);
    std::vector<JSAMPROW> rows(kRows);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = buffer.data() + i * row_bytes;
    for (std::int32_t y = 0; y < decoder.height();) y += decoder.ReadRows(rows.data(), kRows);
    decoder.Finish();
    return {decoder.width(), decoder.height()};
}

}  // namespace lumadrin::bench
