#include "builder/jpeg_codec.h"

#include <cerrno>
#include <chrono>

#include <jerror.h>

#include "platform/cp1250.h"
#include "platform/error.h"

namespace lumadrin {
namespace {

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* handler = reinterpret_cast<JpegErrorHandler*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, handler->message);
    std::longjmp(handler->jump, 1);
}

// Warnings after which every coefficient of the picture is still there, so the picture is what djpeg shows:
// stray bytes before a marker, and optional markers libjpeg reads no further.
bool PictureSurvives(int warning) {
    switch (warning) {
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_JFIF_MAJOR:
        case JWRN_ADOBE_XFORM:
        case JWRN_BOGUS_ICC:
            return true;
        default:
            return false;
    }
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
    // Level -1 is a warning. Where data is missing or corrupt libjpeg would go on and show a broken picture,
    // but a damaged photo must not reach the gallery silently: it becomes an error.
    if (level >= 0) return;
    if (!PictureSurvives(cinfo->err->msg_code)) OnJpegError(cinfo);
    auto* handler = reinterpret_cast<JpegErrorHandler*>(cinfo->err);
    // A JFIF header of a later revision is no fault worth telling.
    if (handler->warning[0] == '\0' && cinfo->err->msg_code != JWRN_JFIF_MAJOR)
        (*cinfo->err->format_message)(cinfo, handler->warning);
}

void OnJpegProgress(j_common_ptr cinfo) {
    auto* hook = reinterpret_cast<JpegProgressHook*>(cinfo->progress);
    if (hook->control->stop_requested && hook->control->stop_requested()) {
        hook->handler->stopped = true;
        std::longjmp(hook->handler->jump, 1);
    }
}

void IgnoreJpegOutput(j_common_ptr) {}

void InstallErrorHandler(JpegErrorHandler& handler) {
    jpeg_std_error(&handler.manager);
    handler.manager.error_exit = OnJpegError;
    handler.manager.emit_message = OnJpegMessage;
    handler.manager.output_message = IgnoreJpegOutput;
}

// setjmp lives here, with nothing between it and libjpeg's longjmp that needs destroying: `call` only makes
// libjpeg calls and stores plain values.
template <typename Call>
bool CallCatchingJpegError(JpegErrorHandler& handler, Call& call) {
    if (setjmp(handler.jump) != 0) return false;
    call();
    return true;
}

template <typename Call>
void CallJpeg(JpegErrorHandler& handler, Call call) {
    if (!CallCatchingJpegError(handler, call)) throw Failure(handler.message);
}

// The memory destination's callbacks. An allocation failure goes the way of every libjpeg error.
template <typename Destination>
Destination& DestinationOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<Destination*>(cinfo->dest);
}

template <typename Destination>
void GrowDestination(j_compress_ptr cinfo, std::size_t capacity) {
    Destination& destination = DestinationOf<Destination>(cinfo);
    auto* grown = static_cast<unsigned char*>(std::realloc(destination.data, capacity));
    if (grown == nullptr) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    const std::size_t used = destination.capacity;
    destination.data = grown;
    destination.capacity = capacity;
    destination.manager.next_output_byte = grown + used;
    destination.manager.free_in_buffer = capacity - used;
}

template <typename Destination>
void StartDestination(j_compress_ptr cinfo) {
    DestinationOf<Destination>(cinfo).capacity = 0;
    GrowDestination<Destination>(cinfo, 64 * 1024);
}

template <typename Destination>
boolean EmptyDestination(j_compress_ptr cinfo) {
    // The whole buffer is full when libjpeg calls this.
    GrowDestination<Destination>(cinfo, DestinationOf<Destination>(cinfo).capacity * 2);
    return TRUE;
}

template <typename Destination>
void EndDestination(j_compress_ptr cinfo) {
    Destination& destination = DestinationOf<Destination>(cinfo);
    destination.size = destination.capacity - destination.manager.free_in_buffer;
}

[[noreturn]] void ThrowCannotOpen(const std::filesystem::path& path, int error) {
    throw Failure(Cz("Soubor ") + PathForMessage(path) + Cz(" nelze otevřít: ") + OpenErrorText(error));
}

// The coefficient buffer libjpeg allocates for the whole image before the first row of a progressive or
// multi-scan file: 64 coefficients of 2 bytes per block, each component rounded up to whole MCUs.
std::uint64_t WholeImageBufferBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) return 0;
    std::uint64_t blocks = 0;
    const std::uint64_t max_h = static_cast<std::uint64_t>(cinfo.max_h_samp_factor) * DCTSIZE;
    const std::uint64_t max_v = static_cast<std::uint64_t>(cinfo.max_v_samp_factor) * DCTSIZE;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        const auto h = static_cast<std::uint64_t>(component.h_samp_factor);
        const auto v = static_cast<std::uint64_t>(component.v_samp_factor);
        // Blocks of the component across and down, rounded up to its share of whole MCUs.
        const std::uint64_t across = (cinfo.image_width * h + max_h - 1) / max_h;
        const std::uint64_t down = (cinfo.image_height * v + max_v - 1) / max_v;
        blocks += ((across + h - 1) / h * h) * ((down + v - 1) / v * v);
    }
    return blocks * DCTSIZE2 * sizeof(JCOEF);
}

}  // namespace

void DecodeMemoryBudget::Take(std::uint64_t bytes, const std::function<bool()>& stop_requested) {
    std::unique_lock lock(mutex_);
    while (free_ < bytes) {
        if (stop_requested && stop_requested()) throw DecodeStopped();
        freed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    free_ -= bytes;
}

void DecodeMemoryBudget::Give(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        free_ += bytes;
    }
    freed_.notify_all();
}

template <typename Step>
void JpegDecoder::Run(Step step) {
    if (CallCatchingJpegError(error_, step)) return;
    if (error_.stopped) throw DecodeStopped();
    // Memory that could not be had says nothing about the photo.
    if (error_.manager.msg_code == JERR_OUT_OF_MEMORY) throw Failure(name_ + ": " + error_.message);
    throw DamagedPhoto(name_ + ": " + error_.message);
}

JpegDecoder::JpegDecoder(const std::filesystem::path& source, const DecodeControl* control)
    : name_(PathForMessage(source.filename())), control_(control) {
    int error = 0;
    file_ = OpenRegularFileForReading(source, error);
    if (!file_) ThrowCannotOpen(source, error);
    identity_ = IdentityOfOpenFile(file_.get());

    InstallErrorHandler(error_);
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    cinfo->err = &error_.manager;
    std::FILE* file = file_.get();
    jpeg_progress_mgr* progress = nullptr;
    if (control_ != nullptr && control_->stop_requested) {
        progress_.manager.progress_monitor = OnJpegProgress;
        progress_.control = control_;
        progress_.handler = &error_;
        progress = &progress_.manager;
    }
    Run([cinfo, file, progress] {
        jpeg_create_decompress(cinfo);
        cinfo->progress = progress;
        // libjpeg's own guard: a whole-image buffer beyond the budget fails instead of being allocated.
        cinfo->mem->max_memory_to_use = static_cast<long>(kDecodeMemoryBudget);
        jpeg_stdio_src(cinfo, file);
        jpeg_read_header(cinfo, TRUE);
    });
}

void JpegDecoder::Start() {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    const std::uint64_t needed = WholeImageBufferBytes(*cinfo);
    // Left out like a damaged photo where the user asks for that: no camera makes such a file.
    if (needed > kDecodeMemoryBudget) {
        throw DamagedPhoto(name_ + Cz(": fotografie udává rozměr ") + std::to_string(cinfo->image_width) +
                           " x " + std::to_string(cinfo->image_height) +
                           Cz(" bodů a její dekódování by potřebovalo ") + std::to_string(needed >> 20) +
                           Cz(" MiB paměti, víc než povolený 1 GiB."));
    }
    if (needed > 0 && control_ != nullptr && control_->budget != nullptr) {
        control_->budget->Take(needed, control_->stop_requested);
        budget_.budget = control_->budget;
        budget_.bytes = needed;
    }
    Run([cinfo] { jpeg_start_decompress(cinfo); });
}

std::string JpegDecoder::warning() const {
    return error_.warning[0] == '\0' ? std::string() : name_ + ": " + error_.warning;
}

std::int32_t JpegDecoder::ReadRows(JSAMPARRAY rows, std::int32_t max_rows) {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    JDIMENSION read = 0;
    JDIMENSION* read_out = &read;
    Run([cinfo, rows, max_rows, read_out] {
        *read_out = jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(max_rows));
    });
    return static_cast<std::int32_t>(read);
}

void JpegDecoder::ReadRawRows(JSAMPIMAGE planes, std::int32_t rows) {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    JDIMENSION read = 0;
    JDIMENSION* read_out = &read;
    Run([cinfo, planes, rows, read_out] {
        *read_out = jpeg_read_raw_data(cinfo, planes, static_cast<JDIMENSION>(rows));
    });
    if (read == 0) throw DamagedPhoto(name_ + ": Premature end of JPEG file");
}

void JpegDecoder::Finish() {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    Run([cinfo] { jpeg_finish_decompress(cinfo); });
}

std::optional<JpegFrameSize> ReadJpegFrameSize(const std::filesystem::path& path) {
    int error = 0;
    FileHandle file = OpenRegularFileForReading(path, error);
    if (!file) return std::nullopt;
    unsigned char data[65536];
    const std::size_t size = std::fread(data, 1, sizeof data, file.get());
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    for (std::size_t at = 2; at + 4 <= size;) {
        if (data[at] != 0xFF) return std::nullopt;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC): precision, height, width.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size || length < 7) return std::nullopt;
            return JpegFrameSize{static_cast<std::int32_t>(data[at + 7]) << 8 | data[at + 8],
                                 static_cast<std::int32_t>(data[at + 5]) << 8 | data[at + 6]};
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

JpegEncoder::JpegEncoder(std::int32_t width, std::int32_t height, int quality) {
    InstallErrorHandler(error_);
    jpeg_compress_struct* cinfo = &object_.cinfo;
    cinfo->err = &error_.manager;
    output_.manager.init_destination = StartDestination<MemoryDestination>;
    output_.manager.empty_output_buffer = EmptyDestination<MemoryDestination>;
    output_.manager.term_destination = EndDestination<MemoryDestination>;
    jpeg_destination_mgr* destination = &output_.manager;
    CallJpeg(error_, [cinfo, destination, width, height, quality] {
        jpeg_create_compress(cinfo);
        cinfo->dest = destination;
        cinfo->image_width = static_cast<JDIMENSION>(width);
        cinfo->image_height = static_cast<JDIMENSION>(height);
        cinfo->input_components = 3;
        cinfo->in_color_space = JCS_RGB;
        jpeg_set_defaults(cinfo);
        cinfo->dct_method = JDCT_FLOAT;
        jpeg_set_quality(cinfo, quality, TRUE);
        jpeg_start_compress(cinfo, TRUE);
    });
}

void JpegEncoder::WriteRow(const std::uint8_t* rgb_row) {
    jpeg_compress_struct* cinfo = &object_.cinfo;
    // libjpeg's row type is not const, but the compressor only reads the rows it is given.
    JSAMPROW row = const_cast<JSAMPROW>(rgb_row);
    CallJpeg(error_, [cinfo, row]() mutable { jpeg_write_scanlines(cinfo, &row, 1); });
}

std::string JpegEncoder::Finish() {
    jpeg_compress_struct* cinfo = &object_.cinfo;
    CallJpeg(error_, [cinfo] { jpeg_finish_compress(cinfo); });
    return std::string(reinterpret_cast<const char*>(output_.data), output_.size);
}

}  // namespace lumadrin
