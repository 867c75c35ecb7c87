// What the EXIF line of a 24-megapixel photo costs, against decoding the same photo with libjpeg's float
// IDCT, in one run. The reader must stay under 2 % of the decode: it never reads the compressed data.
//   exif_bench [PHOTO_DIR] [benchmark options]
// PHOTO_DIR: a folder from bench/make-photos (its first 24 MP baseline colour photo is taken); without it a
// photo-like 24 MP JPEG is made here. Either way a camera EXIF block from the tests' fixture builder is
// spliced in as APP1.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

#include "exif/exif_fixture.h"
#include "exif/exif_summary.h"
#include "platform/cp1250.h"

namespace {

namespace fs = std::filesystem;
using namespace lumadrin;

fs::path g_photo;
GallerySettings g_settings;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Width x height of a baseline colour JPEG (the usual camera photo), 0 for anything else.
long long PixelsOf(const fs::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return 0;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file.get());
    long long pixels = 0;
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && cinfo.num_components == 3 &&
        !cinfo.progressive_mode)
        pixels = static_cast<long long>(cinfo.image_width) * cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// The 24 MP photo without metadata: the first one of the folder, or one made here.
std::string PlainPhoto(const char* folder) {
    if (folder) {
        std::vector<fs::path> candidates;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() == ".jpg") candidates.push_back(e.path());
        std::sort(candidates.begin(), candidates.end());
        for (const auto& p : candidates)
            if (PixelsOf(p) >= 24'000'000) {
                std::printf("photo: %s\n", p.c_str());
                return ReadFile(p);
            }
        throw std::runtime_error(std::string("no 24 MP JPEG in ") + folder);
    }
    std::printf("photo: 6000 x 4000, made here\n");
    return fixture::EncodedJpeg(6000, 4000, {}, 92);
}

void ExifLine(benchmark::State& state) {
    const RegionalSettings regional = CLocaleRegionalSettings();
    std::string line;
    for (auto _ : state) {
        line = GalleryExifText(g_settings, g_photo, true, regional);
        benchmark::DoNotOptimize(line);
    }
    state.SetLabel(Cp1250ToUtf8(line));
}

void DecodeFloat(benchmark::State& state) {
    std::vector<unsigned char> row;
    for (auto _ : state) {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(g_photo.c_str(), "rb"));
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr jerr{};
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file.get());
        jpeg_read_header(&cinfo, TRUE);
        cinfo.dct_method = JDCT_FLOAT;
        jpeg_start_decompress(&cinfo);
        row.resize(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(row.data());
    }
}

BENCHMARK(ExifLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeFloat)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps the console output and remembers each benchmark's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* folder = argc > 1 ? argv[1] : nullptr;

    const fs::path dir = fs::temp_directory_path() / ("lumadrin-exif-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string photo = PlainPhoto(folder);
    photo.insert(2, fixture::ExifSegment(fixture::CameraTiff()));  // right after SOI
    g_photo = dir / "img_0001.jpg";
    fixture::WriteFile(g_photo, photo);
    g_settings.zdrojcesta = Utf8ToCp1250(dir.string()).value();
    std::printf("file: %zu bytes\n", photo.size());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fs::remove_all(dir);

    const auto line = reporter.seconds.find("ExifLine");
    const auto decode = reporter.seconds.find("DecodeFloat");
    if (line == reporter.seconds.end() || decode == reporter.seconds.end())
        return 0;  // a filter left one out
    const double ratio = line->second / decode->second;
    std::printf("EXIF line / float decode = %.1f us / %.1f ms = %.4f %% (must be < 2 %%)\n",
                line->second * 1e6, decode->second * 1e3, ratio * 100);
    return ratio < 0.02 ? 0 : 1;
}
