/*
 * Turns libjpeg's English fault messages into short Czech reasons. Each entry of a fixed table is
 * compiled once, on first use, into a regular expression in which every "%" of the libjpeg text
 * matches any run of characters. CzechJpegReason returns the reason of the first entry that
 * matches a message. WithCzechJpegReasons replaces the matched part of each line of a longer text
 * and can collect the original lines.
 */
#include "ui/jpeg_reasons.h"

#include <QRegularExpression>
#include <QStringList>

#include "ui/qt_text.h"

namespace lumadrin::ui {
namespace {

struct Reason {
    const char* libjpeg;  // the message as libjpeg writes it, "%" marking where it puts a number
    const char* czech;
};

// jerror.h's texts of the faults a damaged or unusual photo shows.
constexpr Reason kReasons[] = {
    {"Premature end of JPEG file", "soubor končí předčasně (fotografie není celá)"},
    {"Corrupt JPEG data: premature end of data segment", "poškozená data: úsek obrazu končí předčasně"},
    {"Corrupt JPEG data: bad Huffman code", "poškozená data: chybný kód obrazu"},
    {"Corrupt JPEG data: bad arithmetic code", "poškozená data: chybný kód obrazu"},
    {"Corrupt JPEG data: % extraneous bytes before marker %", "poškozená data: nadbytečné bajty v souboru"},
    {"Corrupt JPEG data: found marker % instead of RST%", "poškozená data: chybí značka obnovy"},
    {"Not a JPEG file: starts with % %", "není to soubor JPEG"},
    {"Empty input file", "soubor je prázdný"},
    {"Unsupported color conversion request", "nepodporovaný barevný prostor"},
    {"Bogus JPEG colorspace", "nepodporovaný barevný prostor"},
    {"Too many color components: %, max %", "nepodporovaný barevný prostor (příliš mnoho složek)"},
    {"Unsupported JPEG process: SOF type %", "nepodporovaný druh JPEG (bezeztrátový nebo hierarchický)"},
    {"Unsupported JPEG data precision %", "nepodporovaná bitová hloubka JPEG"},
    {"Sorry, arithmetic coding is not implemented", "nepodporovaný druh JPEG (aritmetické kódování)"},
    {"Maximum supported image dimension is % pixels", "obrázek je větší, než knihovna JPEG umí přečíst"},
    {"Image too wide for this implementation", "obrázek je širší, než knihovna JPEG umí přečíst"},
    {"Empty JPEG image (DNL not supported)", "nepodporovaný druh JPEG (výška až na konci souboru)"},
    {"Bogus marker length", "chybná stavba souboru JPEG"},
    {"Unsupported marker type %", "chybná stavba souboru JPEG (neznámá značka)"},
    {"Invalid JPEG file structure: %", "chybná stavba souboru JPEG"},
    {"Bogus Huffman table definition", "chybná stavba souboru JPEG (tabulka kódů)"},
    {"Huffman table % was not defined", "chybná stavba souboru JPEG (chybí tabulka kódů)"},
    {"Quantization table % was not defined", "chybná stavba souboru JPEG (chybí kvantizační tabulka)"},
    {"Bogus sampling factors", "chybná stavba souboru JPEG (vzorkování)"},
    {"Sampling factors too large for interleaved scan", "chybná stavba souboru JPEG (vzorkování)"},
    {"Invalid component ID % in SOS", "chybná stavba souboru JPEG"},
    {"Invalid SOS parameters for sequential JPEG", "chybná stavba souboru JPEG"},
    {"Invalid progressive parameters %", "poškozená data progresivního JPEG"},
    {"Inconsistent progression sequence for component % coefficient %", "poškozená data progresivního JPEG"},
    {"DCT coefficient out of range", "poškozená data: hodnota mimo rozsah"},
};

// The table is built once, on the first call, and kept for the life of the program. Entries keep
// the order of kReasons, so the first entry that matches wins.
const QList<QPair<QRegularExpression, QString>>& Table() {
    static const QList<QPair<QRegularExpression, QString>> table = [] {
        QList<QPair<QRegularExpression, QString>> compiled;
        for (const Reason& reason : kReasons) {
            QString pattern;
            // For example, "Huffman table % was not defined" splits into "Huffman table " and "
            // was not defined". Escaped and joined by ".+?", they match "Huffman table 3 was not
            // defined".
            const QStringList parts = QString::fromLatin1(reason.libjpeg).split(QLatin1Char('%'));
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0) pattern += QStringLiteral(".+?");
                pattern += QRegularExpression::escape(parts[i]);
            }
            // The patterns are not anchored, so they match a libjpeg message anywhere inside a
            // line.
            compiled.append({QRegularExpression(pattern), Ui(reason.czech)});
        }
        return compiled;
    }();
    return table;
}

}  // namespace

// Returns the reason of the first table entry found anywhere in the message, or an empty string
// when no entry matches.
QString CzechJpegReason(const QString& libjpeg_message) {
    for (const auto& [pattern, czech] : Table())
        if (pattern.match(libjpeg_message).hasMatch()) return czech;
    return {};
}

// Each line gets at most one replacement, by the first entry that matches it, and only the matched
// span is replaced. Text around the libjpeg message stays as it was.
QString WithCzechJpegReasons(const QString& text, QString* originals) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        for (const auto& [pattern, czech] : Table()) {
            const QRegularExpressionMatch found = pattern.match(line);
            if (!found.hasMatch()) continue;
            // The newline goes only between lines, so originals gets no leading separator. If the
            // caller passes non-empty originals, the changed lines are appended after its existing
            // text.
            if (originals) *originals += (originals->isEmpty() ? QString() : QStringLiteral("\n")) + line;
            line.replace(found.capturedStart(), found.capturedLength(), czech);
            break;
        }
    }
    // The lines are joined with the same separator they were split by, so the line count is kept
    // and unmatched lines come back unchanged.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace lumadrin::ui
