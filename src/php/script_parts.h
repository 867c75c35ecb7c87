#pragma once
// PHP lines that more than one script holds.
// Glossary of the scripts' names: uk index of the photo, nahled thumbnail, navrat return page, dalsi next,
// nadpis heading (gallery title), popis / popisek caption, popisky captions, diskuse discussion, hodnoceni
// rating, pole array, soubor file, jmeno name, pocet count, pocitat whether this request counts, zapsano
// written, obsah content, cislice digits, novy new, zpet back.
#include <string>
#include <string_view>

namespace lumadrin {

// The longest rating, in characters (bytes of Windows-1250): the form refuses more, and vlozit.php cuts what
// an old link or a forged request carries beyond it.
inline constexpr int kLongestRating = 2000;

// The request-value step, before any line reads a query value: every value is made safe in $_GET itself.
// Values that are not plain strings (x[]=1) are dropped, so no request shape can end a script; uk must be
// digits and loses its leading zeros, as a key "01" is not 1; nahled and original must be their fixed
// folders, navrat a gallery page; every other value has & < > " ' as HTML references; a missing or removed
// value reads as empty. $pole starts empty.
inline constexpr std::string_view kRequestValueLines = R"php($pole=array();
foreach ($_GET as $k=>$v) if (!is_string($v)) unset($_GET[$k]);
if (isset($_GET["uk"]) && !preg_match('/^[0-9]+$/D',$_GET["uk"])) unset($_GET["uk"]);
if (isset($_GET["uk"])) $_GET["uk"]=ltrim($_GET["uk"],"0");
if (isset($_GET["nahled"]) && $_GET["nahled"]!=="./nahled") unset($_GET["nahled"]);
if (isset($_GET["original"]) && $_GET["original"]!=="./original") unset($_GET["original"]);
if (!isset($_GET["navrat"]) || !preg_match('/^(index|strana[0-9]+)\.html$/D',$_GET["navrat"])) $_GET["navrat"]="index.html";
foreach ($_GET as $k=>$v) if ($k!=="uk" && $k!=="nahled" && $k!=="original" && $k!=="navrat") $_GET[$k]=str_replace(array("&","<",">","\"","'"),array("&amp;","&lt;","&gt;","&quot;","&#039;"),$v);
foreach (array("uk","exif","nahled","original","dalsi","navrat","nadpis","popis","diskuse","hodnoceni","popisek") as $k) if (!isset($_GET[$k])) $_GET[$k]="";)php";

// The image's discussion file, named by field 0 of line $uk of popisky.txt as the build names it: A-Z
// lower-cased, every byte but a-z, 0-9 and "-" as "_" and two hex digits, a name over 240 bytes cut to 200 and
// ended by "_" and its CRC-32. An index past the last line (a digit string of any length is looked up as a
// key, never turned into a number) or a missing popisky.txt leaves $soubor empty: no file.
inline constexpr std::string_view kDiscussionFileLines = R"php($popisky=@file("./popisky.txt");
$popisek=explode("~",is_array($popisky) && isset($popisky[$uk])?$popisky[$uk]:"");
$soubor=strtr(rtrim($popisek[0],"\r\n"),"ABCDEFGHIJKLMNOPQRSTUVWXYZ","abcdefghijklmnopqrstuvwxyz");
$jmeno=$soubor;
$soubor=preg_replace_callback('/[^a-z0-9-]/',function($z){return "_".bin2hex($z[0]);},$soubor);
if (strlen($soubor)>240) $soubor=substr($soubor,0,200)."_".sprintf("%08x",crc32($jmeno));)php";

// lumadrin_soubor($popisky,$k): the file name of photo $k in original/ and nahled/, as part of an address. The
// line names the photo in Windows-1250; the build wrote its files under the derived name (A-Z lower-cased) in
// the file system's UTF-8, which {{utf-8 of windows-1250}} (a strtr table the build fills in) converts to.
// Empty for a line that popisky.txt lacks.
inline constexpr std::string_view kPhotoFileFunction =
    R"php(function lumadrin_soubor($popisky,$k){$popisek=explode("~",isset($popisky[$k])?$popisky[$k]:"");return rawurlencode(strtr(strtr(rtrim($popisek[0],"\r\n"),"ABCDEFGHIJKLMNOPQRSTUVWXYZ","abcdefghijklmnopqrstuvwxyz"),{{utf-8 of windows-1250}}));})php";

// kPhotoFileFunction with its table filled in.
std::string PhotoFileFunction();

// The values a form passes on to the next page of the viewer.
inline constexpr std::string_view kHiddenFieldLines = R"php(<input type="hidden" name="uk" value="<?=$uk?>">
<input type="hidden" name="navrat" value="<?=$navrat?>">
<input type="hidden" name="nahled" value="<?=$nahled?>">
<input type="hidden" name="original" value="<?=$original?>">
<input type="hidden" name="dalsi" value="<?=$dalsi?>">
<input type="hidden" name="diskuse" value="<?=$diskuse?>">
<input type="hidden" name="popis" value="<?=$popis?>">
<input type="hidden" name="nadpis" value="<?=$nadpis?>">
<input type="hidden" name="exif" value="<?=$exif?>">)php";

// The view counter of the image's discussion file ./diskuse/$soubor, when $pocitat says the request counts:
// an exclusive lock over the whole read-modify-write, the leading digits of the first line replaced by the
// count plus one (no digits count as 0), everything after them kept byte for byte. A photo uploaded without
// its file gets one here, under the lock ("c+" creates and never truncates). The file is cut to its new length
// only after the new text is written whole; a text written only in part (a full disk) is replaced by the old
// one, which fits where it stood, so a full disk cannot wipe the ratings. Leaves the new count in $pocet (1
// when there is no file). A file that cannot be made or changed (the usual upload mistake: owned by another
// user than the web server's) leaves $zapsano false, without a PHP warning, so the page can say so.
inline constexpr std::string_view kViewCounterLines = R"php($pocet=1;
$zapsano=true;
if ($pocitat && $soubor!="" && is_dir("./diskuse")) {
$zapsano=false;
if ($f=@fopen("./diskuse/".$soubor,"c+")) {
flock($f,LOCK_EX);
$obsah=stream_get_contents($f);
if ($obsah==="") $obsah="0\r\n";
$cislice=strspn($obsah,"0123456789");
$pocet=intval(substr($obsah,0,$cislice))+1;
$novy=$pocet.substr($obsah,$cislice);
rewind($f);
if (@fwrite($f,$novy)===strlen($novy)) $zapsano=ftruncate($f,strlen($novy)) && fflush($f);
else { rewind($f); @fwrite($f,$obsah); ftruncate($f,strlen($obsah)); }
flock($f,LOCK_UN);
fclose($f);
}
})php";

}  // namespace lumadrin
