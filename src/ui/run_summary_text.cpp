/*
 * Turns a RunSummary into the status line's text after a run. CzechNumber groups the digits,
 * PhotoCount picks the Czech plural form, and RunSummaryText chooses the sentence by outcome. A
 * finished run can come out as rich text with the target folder as a link to its index.html, and
 * every plain part is then HTML-escaped. A refused or failed run falls through to its own message,
 * flattened onto one line.
 */
#include "ui/run_summary_text.h"

#include "ui/qt_text.h"

#include <QStringList>

namespace lumadrin::ui {

QString CzechNumber(std::size_t count) {
    // Written out rather than taken from the locale data, whose group separator has changed between
    // versions: the status line always shows a no-break space.
    const QString digits = QString::number(count);
    // Below 1000 there is nothing to group, so the digits are returned as they are.
    if (count < 1000) return digits;
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before each digit that has a multiple of three digits after it. For 1240 (4
        // digits) that is index 1 only, giving "1 240"; for 1000000 (7 digits) it is indexes 1 and
        // 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QChar(0x00A0);
        grouped += digits[i];
    }
    return grouped;
}

QString PhotoCount(std::size_t count) {
    // Only 1 to 4 take the short form. 0, 5 and up, and also 21 or 22, take the long one, because
    // the count as a whole decides.
    const bool few = count >= 1 && count <= 4;
    return CzechNumber(count) + (few ? Ui(" fotografie") : Ui(" fotografií"));
}

QString RunSummaryText(const RunSummary& summary, bool target_as_link) {
    switch (summary.outcome) {
        case BuildOutcome::Finished: {
            // The gallery's count is every photo in it: those made anew plus those reused.
            QString text = Ui("Hotovo: ") + PhotoCount(summary.photos_made + summary.photos_reused);
            if (summary.albums == 1) text += Ui(" v 1 albu");
            if (summary.albums > 1) text += Ui(" v %1 albech").arg(CzechNumber(summary.albums));
            if (summary.photos_reused > 0)
                text += Ui(" (%1 nově, %2 beze změny)")
                            .arg(CzechNumber(summary.photos_made), CzechNumber(summary.photos_reused));
            // Photos left out as damaged are named: the gallery lacks them.
            if (!summary.damaged.empty()) {
                QStringList names;
                for (const LeftOutPhoto& photo : summary.damaged) names << FromCp1250(photo.name);
                text += Ui(", vynechané poškozené: %1").arg(names.join(QStringLiteral(", ")));
            }
            const QString target = PathToQString(summary.target);
            if (!target_as_link) return text + Ui(", galerie je v ") + target;
            const QString index = PathToQString(summary.target / "index.html");
            // Only the link form escapes the text, because the label then reads it as rich text.
            // The plain form above returns it unescaped.
            return text.toHtmlEscaped() + Ui(", galerie je v ") +
                   QStringLiteral("<a href=\"%1\">%2</a>").arg(index.toHtmlEscaped(), target.toHtmlEscaped());
        }
        case BuildOutcome::Cancelled:
            return Ui("Přerušeno po %1 z %2 fotografiích.")
                .arg(CzechNumber(summary.photos_made + summary.photos_reused),
                     CzechNumber(summary.photos_planned));
        case BuildOutcome::TargetUnusable:
        case BuildOutcome::Failed:
            break;
    }
    // TargetUnusable and Failed end here. simplified() folds line breaks and runs of whitespace
    // into single spaces, so a multi-line message fits the status line.
    QString message = FromMessage(summary.message).simplified();
    return target_as_link ? message.toHtmlEscaped() : message;
}

}  // namespace lumadrin::ui
