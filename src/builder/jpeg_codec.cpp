#include "builder/jpeg_codec.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <jerror.h>

#include "platform/error.h"

namespace lumadrin {
namespace {

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* handler = reinterpret_cast<JpegErrorHandler*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, handler->message);
    std::longjmp(handler->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about damaged data: libjpeg would go on and show a broken picture, but a damaged
    // or truncated photo must end the run with the reason. A JFIF header of a later revision is no damage.
    if (level < 0 && cinfo->err->msg_code != JWRN_JFIF_MAJOR) OnJpegError(cinfo);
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
    throw Failure("Cannot open file \"" + PathForMessage(path) + "\". " +
                  std::error_code(error, std::generic_category()).message());
}

}  // namespace

JpegDecoder::JpegDecoder(const std::filesystem::path& source) {
    file_.reset(std::fopen(source.c_str(), "rb"));
    if (!file_) ThrowCannotOpen(source, errno);
    // A folder opens, but reading it fails in a way libjpeg would report as an empty file.
    struct stat status {};
    if (fstat(fileno(file_.get()), &status) == 0 && S_ISDIR(status.st_mode)) ThrowCannotOpen(source, EISDIR);

    InstallErrorHandler(error_);
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    cinfo->err = &error_.manager;
    std::FILE* file = file_.get();
    CallJpeg(error_, [cinfo, file] {
        jpeg_create_decompress(cinfo);
        jpeg_stdio_src(cinfo, file);
        jpeg_read_header(cinfo, TRUE);
    });
}

void JpegDecoder::Start() {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    CallJpeg(error_, [cinfo] { jpeg_start_decompress(cinfo); });
}

std::int32_t JpegDecoder::ReadRows(JSAMPARRAY rows, std::int32_t max_rows) {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    JDIMENSION read = 0;
    JDIMENSION* read_out = &read;
    CallJpeg(error_, [cinfo, rows, max_rows, read_out] {
        *read_out = jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(max_rows));
    });
    return static_cast<std::int32_t>(read);
}

void JpegDecoder::Finish() {
    jpeg_decompress_struct* cinfo = &object_.cinfo;
    CallJpeg(error_, [cinfo] { jpeg_finish_decompress(cinfo); });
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
