#pragma once
// Decoding that colour-converts only the pixels the derived images take. Nearest-pixel scaling reads a few
// hundred of a photo's thousands of rows and columns; libjpeg would still upsample the chroma of every pixel
// and convert it to RGB. For the usual colour photos (YCbCr with chroma sampled 2x2, 2x1 or 1x1) the planes
// are read raw and each wanted pixel is given exactly the value that libjpeg's fancy upsampling and colour
// conversion give it, so the derived images keep their bytes. Internal to builder/: it speaks libjpeg.
#include <cstdint>
#include <functional>
#include <vector>

#include "builder/jpeg_codec.h"

namespace lumadrin {

// Whether `cinfo` (header read, decoding configured for RGB) can be read sparsely. Sets raw_data_out when it
// can; call before JpegDecoder::Start().
bool PrepareSparseDecoding(jpeg_decompress_struct& cinfo);

// Reads a photo prepared by PrepareSparseDecoding (after Start) and hands over, in order, each row of
// `wanted_rows` as 8-bit RGB with the pixels of `wanted_columns` (ascending) filled in; the others are left
// as they were.
void ReadWantedPixels(JpegDecoder& decoder, const std::vector<bool>& wanted_rows,
                      const std::vector<std::int32_t>& wanted_columns,
                      const std::function<void(std::int32_t y, const std::uint8_t* rgb_row)>& take);

}  // namespace lumadrin
