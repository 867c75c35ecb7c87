#pragma once
// PHP lines that more than one script holds.
// Glossary of the scripts' names: uk index of the photo, nahled thumbnail, navrat return page, dalsi next,
// nadpis heading (gallery title), popis / popisek caption, popisky captions, diskuse discussion, hodnoceni
// rating, pole array, soubor file, jmeno name, pocet count, pocitat whether this request counts, zapsano
// written, obsah content, cislice digits, novy new, zpet back.
#include <string>
#include <string_view>

#include "php/script_templates.h"
#include "platform/text_file.h"
#include "settings/gallery_settings.h"

namespace lumadrin {

// The longest rating, in characters: the form refuses more, and vlozit.php cuts what an old link or a forged
// request carries beyond it (on a character boundary, in a UTF-8 gallery).
inline constexpr int kLongestRating = 2000;

// How long a rating form stays valid, and the limits on ratings and on the owner's mail: a visitor may rate a
// few photos a minute, an evening's browsing some dozens a day; a gallery that gets more than twenty ratings
// an hour is being flooded, and its owner gets the rest counted in the next mail.
inline constexpr int kFormLifetimeSeconds = 12 * 3600;
inline constexpr int kRatingsAMinute = 5;
inline constexpr int kRatingsADay = 30;
inline constexpr int kMailsAnHour = 20;
// Failed logins to the moderation page an address (an IPv6 /64 network) may make in a quarter of an hour, and
// all addresses together: past that the page takes no password for the rest of the quarter.
inline constexpr int kLoginAttempts = 5;
inline constexpr int kGalleryLoginAttempts = 50;

// The request-value step, before any line reads a query value: every value is made safe in $_GET itself.
// Values that are not plain strings (x[]=1) are dropped, so no request shape can end a script; uk must be
// digits and loses its leading zeros, as a key "01" is not 1; nahled and original must be their fixed
// folders, navrat a gallery page; every other value has & < > " ' as HTML references; a missing or removed
// value reads as empty. $pole starts empty. A UTF-8 gallery then reads a value that is not UTF-8 (a link or
// form of the gallery's earlier, Windows-1250 build) as Windows-1250: see RequestValueLines.
inline std::string_view RequestValueTemplate() {
    return PhpScriptTemplate("hodnoty-pozadavku.php");
}

// The private files of the gallery live in diskuse/ as .php files whose first line, kPrivateFileHeader, ends
// any request for them before a byte is sent: every server that runs the scripts runs these too, so none
// serves their content, whatever its rules.
//   diskuse/<photo>.php  a photo's discussion: the header, the view counter line, then one line per rating,
//                        "text~date~address~browser"; <photo> is the photo's derived name (that of its line
//                        of popisky.txt, A-Z lower-cased) with every byte but a-z, 0-9 and "-" as "_" and two
//                        hex digits (a name over 240 bytes cut to 200 and ended by "_" and its CRC-32)
//   diskuse/<earlier>.drivejsi.php  a discussion file of the earlier naming (the derived name up to its first
//                        dot, no header) that no photo alone takes over: kept whole, and private; "-2", "-3"…
//                        before ".php" when the name is taken. No photo's name holds a dot.
//   diskuse/klic.php     the secret that signs the rating form (drawn by the build, or here when missing,
//                        short or unreadable)
//   diskuse/stav.php     recent ratings and failed logins per address and recent mails, for the limits:
//                        lines "h <time> <address>", "p <time> <address>", "m <time>", and "n <count>" of
//                        ratings stored without a mail; its lock is the gallery's lock, and it has the header
//                        from the moment it is made
// Functions: lumadrin_obsah strips the header; lumadrin_jmeno gives the derived name of a line of popisky.txt
// in Windows-1250 in either look ({{windows-1250 of name}}: a table from UTF-8 in a UTF-8 gallery, none in a
// Windows-1250 one), so a photo keeps its discussion file when its gallery changes look; lumadrin_nazev the
// file name of a derived name without ".php", which also names the photo in its rating form; lumadrin_diskuse
// gives the discussion file of line $k, after lumadrin_drivejsi has made every file of the earlier naming
// private (the one photo it belongs to takes it over); lumadrin_slozka makes a missing diskuse/ of a gallery
// built with the discussion on ({{discussion on}}), with the guards the build writes; lumadrin_klic,
// lumadrin_podpis sign; lumadrin_stav_* read and write stav.php under its lock. A file is written whole or
// not at all, and no failure to write shows a PHP message. Names: hlavicka header, nazev file name, cesta
// path, drivejsi earlier, cil target, stare old ones, klic key, podpis signature, cas time, stav state, druh
// kind, adresa address, za within, slozka folder, docasny temporary, fotka photo.
inline std::string_view StoreFunctionsTemplate() {
    return PhpScriptTemplate("funkce-ulozeni.php");
}

// The photo's discussion file $cesta, from line $uk of popisky.txt. An index past the last line (a digit
// string of any length is looked up as a key, never turned into a number) or a missing popisky.txt leaves
// $cesta empty: no file.
inline std::string_view DiscussionFileLines() {
    return PhpScriptTemplate("soubor-diskuse.php");
}

// The view counter of the photo's discussion file $cesta, when $pocitat says the request counts: an exclusive
// lock over the whole read-modify-write, the leading digits of the counter line replaced by the count plus
// one (no digits count as 0), everything after them kept byte for byte. A photo uploaded without its file
// gets one here, under the lock ("c+" creates and never truncates). The file is cut to its new length only
// after the new text is written whole; a text written only in part (a full disk) is replaced by the old one,
// which fits where it stood, so a full disk cannot wipe the ratings. Leaves the new count in $pocet (1 when
// there is no file); a request that does not count leaves the stored count (0 when there is no file). A file
// that cannot be made or changed (the usual upload mistake: owned by another user than the web server's)
// leaves $zapsano false, without a PHP warning, so the page can say so.
inline std::string_view ViewCounterLines() {
    return PhpScriptTemplate("pocitadlo.php");
}

// lumadrin_soubor($popisky,$k): the file name of photo $k in original/ and nahled/, as part of an address.
// The build wrote the photo's files under the derived name (A-Z lower-cased) in the file system's UTF-8, to
// which a strtr table the build fills in converts the line's Windows-1250 name; a UTF-8 gallery's line is
// UTF-8 already, and its table is empty. Empty for a line that popisky.txt lacks.
inline std::string_view PhotoFileFunctionTemplate() {
    return PhpScriptTemplate("funkce-fotografie.php");
}

// Text functions of the store, in the look's encoding. A stored rating line is in the encoding of the gallery
// that stored it, which may have had the other look; lumadrin_text($t) gives it in this gallery's encoding.
// lumadrin_zkratit($t,$n) cuts a posted text (in either encoding) to $n characters of this one. Names:
// zkratit cut short, tabulka table, znak character. Windows-1250: a line that is valid UTF-8 with bytes from
// 0x80 is converted, a character Windows-1250 lacks as "?" ({{windows-1250 of utf-8}} maps every character it
// has); any other line is taken as it is.
inline std::string_view Windows1250TextFunctionsTemplate() {
    return PhpScriptTemplate("funkce-textu-windows-1250.php");
}
// UTF-8: a line that is not valid UTF-8 is Windows-1250 and converted; a cut keeps whole characters.
inline std::string_view Utf8TextFunctionsTemplate() {
    return PhpScriptTemplate("funkce-textu-utf-8.php");
}

// An answer of the modern viewer's requests: what the page had buffered is dropped, and $data goes out as
// JSON whose markup characters are escapes, with status $kod; the script ends. Names: kod status, data data.
inline std::string_view JsonFunction() {
    return PhpScriptTemplate("funkce-json.php");
}

// What a look changes in the scripts, which are otherwise the same: the encoding they are written in and
// declare, which is also that of popisky.txt and of the ratings they store, and whether the modern viewer's
// JSON requests are answered (udaje.php, and vlozit.php with udaje=1: a modern gallery with the discussion
// on).
struct ScriptLook {
    TextEncoding encoding;
    std::string charset;  // as the pages and the mails declare it
    bool json_answers;
    bool discussion;  // the gallery was built with the discussion on: a missing diskuse/ may be made
};
ScriptLook ScriptLookOf(const GallerySettings& settings);

// The parts above with their tables filled in for the look.
std::string RequestValueLines(const ScriptLook& look);
std::string StoreFunctions(const ScriptLook& look);
std::string PhotoFileFunction(const ScriptLook& look);

// The values a form passes on to the next page of the viewer.
inline std::string_view HiddenFieldLines() {
    return PhpScriptTemplate("skryta-pole.php");
}

}  // namespace lumadrin
