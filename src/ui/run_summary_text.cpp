#include "ui/run_summary_text.h"

#include "ui/qt_text.h"

namespace lumadrin::ui {

QString PhotoCount(std::size_t count) {
    const bool few = count >= 1 && count <= 4;
    return QString::number(count) + (few ? Ui(" fotografie") : Ui(" fotografií"));
}

QString RunSummaryText(const RunSummary& summary, bool target_as_link) {
    switch (summary.outcome) {
        case BuildOutcome::Finished: {
            QString text = Ui("Hotovo: ") + PhotoCount(summary.photos_made + summary.photos_reused);
            if (summary.photos_reused > 0)
                text += Ui(" (%1 nově, %2 beze změny)").arg(summary.photos_made).arg(summary.photos_reused);
            const QString target = PathToQString(summary.target);
            if (!target_as_link) return text + Ui(", galerie je v ") + target;
            const QString index = PathToQString(summary.target / "index.html");
            return text.toHtmlEscaped() + Ui(", galerie je v ") +
                   QStringLiteral("<a href=\"%1\">%2</a>").arg(index.toHtmlEscaped(), target.toHtmlEscaped());
        }
        case BuildOutcome::Cancelled:
            return Ui("Přerušeno po %1 z %2 fotografiích.")
                .arg(summary.photos_made + summary.photos_reused)
                .arg(summary.photos_planned);
        case BuildOutcome::TargetUnusable:
        case BuildOutcome::Failed:
            break;
    }
    QString message = FromCp1250(summary.message).simplified();
    return target_as_link ? message.toHtmlEscaped() : message;
}

}  // namespace lumadrin::ui
