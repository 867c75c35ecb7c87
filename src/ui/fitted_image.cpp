#include "ui/fitted_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "builder/jpeg_codec.h"
#include "platform/cp1250.h"
#include "platform/error.h"

namespace lumadrin::ui {
namespace {

// floor(a * b / c) without the rounding error of a ratio held in floating point.
int MulDivDown(int a, int b, int c) {
    return static_cast<int>(std::int64_t{a} * b / c);
}

// The photo's rows as RGB, whatever its colour space (grey and print files as the build reads them).
void DecodeRows(JpegDecoder& decoder, QImage& image) {
    jpeg_decompress_struct& cinfo = decoder.cinfo();
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    const auto width = static_cast<int>(cinfo.output_width);
    std::vector<JSAMPLE> cmyk_row(cmyk ? static_cast<std::size_t>(width) * 4 : 0);
    for (int y = 0; y < image.height();) {
        JSAMPROW row = cmyk ? cmyk_row.data() : image.scanLine(y);
        if (decoder.ReadRows(&row, 1) != 1) break;
        if (cmyk) {
            const unsigned flip = inverted ? 0u : 255u;
            uchar* target = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const JSAMPLE* pixel = &cmyk_row[static_cast<std::size_t>(x) * 4];
                const unsigned white = pixel[3] ^ flip;
                for (int c = 0; c < 3; ++c)
                    target[x * 3 + c] = static_cast<uchar>(((pixel[c] ^ flip) * white + 127u) / 255u);
            }
        }
        ++y;
    }
}

}  // namespace

QRect FitPicture(QSize picture, QSize box) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0) return {};
    int width = 0;
    int height = 0;
    if (w > h) {
        width = box.width();
        height = MulDivDown(box.width(), h, w);
        if (height > box.height()) {
            height = box.height();
            width = MulDivDown(box.height(), w, h);
        }
    } else {
        height = box.height();
        width = MulDivDown(box.height(), w, h);
        if (width > box.width()) {
            width = box.width();
            height = MulDivDown(box.width(), h, w);
        }
    }
    return {(box.width() - width) / 2, (box.height() - height) / 2, width, height};
}

PreviewPicture LoadPreviewPicture(const std::filesystem::path& photo, QSize box) {
    JpegDecoder decoder(photo);
    jpeg_decompress_struct& cinfo = decoder.cinfo();
    const QSize size(decoder.width(), decoder.height());
    const QRect fitted = FitPicture(size, box);
    if (fitted.isEmpty()) throw Failure(Cz("Obrázek nemá žádné body: ") + PathForMessage(photo));

    // libjpeg scales by n/8; the smallest n whose result still covers the fitted size.
    cinfo.scale_denom = 8;
    cinfo.scale_num = 8;
    for (unsigned n = 1; n < 8; ++n) {
        if ((static_cast<std::int64_t>(size.width()) * n + 7) / 8 >= fitted.width() &&
            (static_cast<std::int64_t>(size.height()) * n + 7) / 8 >= fitted.height()) {
            cinfo.scale_num = n;
            break;
        }
    }
    cinfo.dct_method = JDCT_ISLOW;
    switch (cinfo.jpeg_color_space) {
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo.out_color_space = JCS_CMYK;
            break;
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            cinfo.out_color_space = JCS_RGB;
            break;
        default:
            throw Failure(Cz("Barevný prostor tohoto souboru JPEG není podporován (") +
                          std::to_string(cinfo.num_components) + Cz(" složky bez udaného významu)."));
    }
    decoder.Start();
    QImage decoded(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB888);
    if (decoded.isNull()) throw Failure(Cz("Na náhled obrázku není dost paměti: ") + PathForMessage(photo));
    DecodeRows(decoder, decoded);
    decoder.Finish();
    return {decoded.scaled(fitted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), size};
}

TFittedImage::TFittedImage(QWidget* parent) : QWidget(parent) {}

void TFittedImage::SetPicture(PreviewPicture picture) {
    picture_ = std::move(picture);
    update();
}

void TFittedImage::paintEvent(QPaintEvent*) {
    if (picture_.image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), picture_.image);
}

void TFittedImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace lumadrin::ui
