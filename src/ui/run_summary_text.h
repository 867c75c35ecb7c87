#pragma once
// What the status line says after a run: how it ended, how many photos the gallery holds and where it is.
#include <QString>
#include <cstddef>

#include "builder/build_run.h"

namespace lumadrin::ui {

// A count as Czech writes it: the digits grouped by threes with a no-break space from 1 000 on ("1 240").
QString CzechNumber(std::size_t count);

// "1 fotografie", "3 fotografie", "5 fotografií" (and "0 fotografií", "21 fotografií", "1 240 fotografií").
QString PhotoCount(std::size_t count);

// The status line's text after a run. A finished run: "Hotovo: 60 fotografií, galerie je v <target>", with
// the albums of a tree build after the count ("v 1 albu", "v 18 albech"), and how many photos were made anew
// and how many kept when some were kept; the target is marked as a link to its index.html when
// `target_as_link` (rich text then, the rest escaped). A cancelled run: "Přerušeno po N z M fotografiích."
// A run that refused or failed: its message on one line.
QString RunSummaryText(const RunSummary& summary, bool target_as_link);

}  // namespace lumadrin::ui
