#pragma once
// PHP lines that more than one script holds.
// Glossary of the scripts' names: uk index of the photo, nahled thumbnail, navrat return page, dalsi next,
// nadpis heading (gallery title), popis / popisek caption, popisky captions, diskuse discussion, hodnoceni
// rating, pole array, soubor file, jmeno name, pocet count, pocitat whether this request counts, zapsano
// written, obsah content, cislice digits, novy new, zpet back.
#include <string>
#include <string_view>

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
// Failed logins to the moderation page an address may make in a quarter of an hour.
inline constexpr int kLoginAttempts = 5;

// The request-value step, before any line reads a query value: every value is made safe in $_GET itself.
// Values that are not plain strings (x[]=1) are dropped, so no request shape can end a script; uk must be
// digits and loses its leading zeros, as a key "01" is not 1; nahled and original must be their fixed
// folders, navrat a gallery page; every other value has & < > " ' as HTML references; a missing or removed
// value reads as empty. $pole starts empty. A UTF-8 gallery then reads a value that is not UTF-8 (a link or
// form of the gallery's earlier, Windows-1250 build) as Windows-1250: see RequestValueLines.
inline constexpr std::string_view kRequestValueLines = R"php($pole=array();
foreach ($_GET as $k=>$v) if (!is_string($v)) unset($_GET[$k]);
if (isset($_GET["uk"]) && !preg_match('/^[0-9]+$/D',$_GET["uk"])) unset($_GET["uk"]);
if (isset($_GET["uk"])) $_GET["uk"]=ltrim($_GET["uk"],"0");
if (isset($_GET["nahled"]) && $_GET["nahled"]!=="./nahled") unset($_GET["nahled"]);
if (isset($_GET["original"]) && $_GET["original"]!=="./original") unset($_GET["original"]);
if (!isset($_GET["navrat"]) || !preg_match('/^(index|strana[0-9]+)\.html$/D',$_GET["navrat"])) $_GET["navrat"]="index.html";
foreach ($_GET as $k=>$v) if ($k!=="uk" && $k!=="nahled" && $k!=="original" && $k!=="navrat") $_GET[$k]=str_replace(array("&","<",">","\"","'"),array("&amp;","&lt;","&gt;","&quot;","&#039;"),$v);
foreach (array("uk","exif","nahled","original","dalsi","navrat","nadpis","popis","diskuse","hodnoceni","popisek","zpet","cas","podpis","web") as $k) if (!isset($_GET[$k])) $_GET[$k]="";)php";

// The private files of the gallery live in diskuse/ as .php files whose first line, kPrivateFileHeader, ends
// any request for them before a byte is sent: every server that runs the scripts runs these too, so none
// serves their content, whatever its rules.
//   diskuse/<photo>.php  a photo's discussion: the header, the view counter line, then one line per rating,
//                        "text~date~address~browser"; the photo's name is that of its line of popisky.txt,
//                        A-Z lower-cased, every byte but a-z, 0-9 and "-" as "_" and two hex digits (a name
//                        over 240 bytes cut to 200 and ended by "_" and its CRC-32)
//   diskuse/klic.php     the secret that signs the rating form (drawn by the build, or here when missing)
//   diskuse/stav.php     recent ratings and failed logins per address and recent mails, for the limits:
//                        lines "h <time> <address>", "p <time> <address>", "m <time>", and "n <count>" of
//                        ratings stored without a mail
// Functions: lumadrin_obsah strips the header; lumadrin_jmeno gives the derived name of a line of popisky.txt
// in Windows-1250 in either look ({{windows-1250 of name}}: a table from UTF-8 in a UTF-8 gallery, none in a
// Windows-1250 one), so a photo keeps its discussion file when its gallery changes look; lumadrin_diskuse
// gives the discussion file of line $k (taking over a file an earlier version named after the photo's name up
// to its first dot, when that name is this photo's alone); lumadrin_klic, lumadrin_podpis sign;
// lumadrin_stav_* read and write stav.php under its lock. Names: hlavicka header, cesta path, drivejsi
// earlier, stejne alike, klic key, podpis signature, cas time, stav state, druh kind, adresa address, za
// within.
inline constexpr std::string_view kStoreFunctions =
    R"php(function lumadrin_hlavicka(){return "<?php http_response_code(404); exit; ?>\n";}
function lumadrin_obsah($data){$h=lumadrin_hlavicka();return strncmp($data,$h,strlen($h))==0?(string)substr($data,strlen($h)):$data;}
function lumadrin_jmeno($radek){$p=explode("~",$radek);return strtr(strtr(rtrim($p[0],"\r\n"),"ABCDEFGHIJKLMNOPQRSTUVWXYZ","abcdefghijklmnopqrstuvwxyz"),{{windows-1250 of name}});}
function lumadrin_diskuse($popisky,$k){
$jmeno=lumadrin_jmeno(isset($popisky[$k])?$popisky[$k]:"");
if ($jmeno=="") return "";
$soubor=preg_replace_callback('/[^a-z0-9-]/',function($z){return "_".bin2hex($z[0]);},$jmeno);
if (strlen($soubor)>240) $soubor=substr($soubor,0,200)."_".sprintf("%08x",crc32($jmeno));
$cesta="./diskuse/".$soubor.".php";
$drivejsi=explode(".",$jmeno);
$drivejsi=$drivejsi[0];
if ($drivejsi!="" && !file_exists($cesta) && is_file("./diskuse/".$drivejsi)) {
$stejne=0;
foreach ($popisky as $radek) { $q=explode(".",lumadrin_jmeno($radek)); if ($q[0]===$drivejsi) $stejne++; }
$obsah=@file_get_contents("./diskuse/".$drivejsi);
if ($stejne==1 && $obsah!==false && ($f=@fopen($cesta,"x"))) {
$novy=lumadrin_hlavicka().$obsah;
$ok=@fwrite($f,$novy)===strlen($novy);
fclose($f);
if ($ok) @unlink("./diskuse/".$drivejsi); else @unlink($cesta);
}
}
return $cesta;
}
function lumadrin_klic(){
$cesta="./diskuse/klic.php";
$klic=trim(lumadrin_obsah((string)@file_get_contents($cesta)));
if (strlen($klic)<64 && is_dir("./diskuse") && ($f=@fopen($cesta,"x"))) {
$klic=bin2hex(random_bytes(32));
fwrite($f,lumadrin_hlavicka().$klic."\n");
fclose($f);
} elseif (strlen($klic)<64) $klic=trim(lumadrin_obsah((string)@file_get_contents($cesta)));
return strlen($klic)<64?"":$klic;
}
function lumadrin_podpis($uk,$cas){$klic=lumadrin_klic();return $klic==""?"":hash_hmac("sha256",$uk."|".$cas,$klic);}
function lumadrin_stav_otevrit(){$f=is_dir("./diskuse")?@fopen("./diskuse/stav.php","c+"):false;if ($f) flock($f,LOCK_EX);return $f;}
function lumadrin_stav_cist($f){rewind($f);$stav=array();foreach (explode("\n",lumadrin_obsah((string)stream_get_contents($f))) as $r) { $p=explode(" ",trim($r)); if (count($p)>=2) $stav[]=$p; } return $stav;}
function lumadrin_stav_zapsat($f,$stav){$cas=time();$text=lumadrin_hlavicka();foreach ($stav as $p) if ($p[0]=="n" || $cas-intval($p[1])<86400) $text.=implode(" ",$p)."\n";rewind($f);if (@fwrite($f,$text)===strlen($text)) ftruncate($f,strlen($text));fflush($f);}
function lumadrin_stav_zavrit($f){flock($f,LOCK_UN);fclose($f);}
function lumadrin_pocet($stav,$druh,$adresa,$za){$n=0;$cas=time();foreach ($stav as $p) if ($p[0]===$druh && $cas-intval($p[1])<$za && ($adresa===null || (isset($p[2]) && $p[2]===$adresa))) $n++;return $n;})php";

// The photo's discussion file $cesta, from line $uk of popisky.txt. An index past the last line (a digit
// string of any length is looked up as a key, never turned into a number) or a missing popisky.txt leaves
// $cesta empty: no file.
inline constexpr std::string_view kDiscussionFileLines = R"php($popisky=@file("./popisky.txt");
if (!is_array($popisky)) $popisky=array();
$cesta=lumadrin_diskuse($popisky,$uk);)php";

// The view counter of the photo's discussion file $cesta, when $pocitat says the request counts: an exclusive
// lock over the whole read-modify-write, the leading digits of the counter line replaced by the count plus
// one (no digits count as 0), everything after them kept byte for byte. A photo uploaded without its file
// gets one here, under the lock ("c+" creates and never truncates). The file is cut to its new length only
// after the new text is written whole; a text written only in part (a full disk) is replaced by the old one,
// which fits where it stood, so a full disk cannot wipe the ratings. Leaves the new count in $pocet (1 when
// there is no file). A file that cannot be made or changed (the usual upload mistake: owned by another user
// than the web server's) leaves $zapsano false, without a PHP warning, so the page can say so.
inline constexpr std::string_view kViewCounterLines = R"php($pocet=1;
$zapsano=true;
if ($pocitat && $cesta!="") {
$zapsano=false;
if ($f=@fopen($cesta,"c+")) {
flock($f,LOCK_EX);
$stary=(string)stream_get_contents($f);
$obsah=lumadrin_obsah($stary);
if ($obsah==="") $obsah="0\r\n";
$cislice=strspn($obsah,"0123456789");
$pocet=intval(substr($obsah,0,$cislice))+1;
$novy=lumadrin_hlavicka().$pocet.substr($obsah,$cislice);
rewind($f);
if (@fwrite($f,$novy)===strlen($novy)) $zapsano=ftruncate($f,strlen($novy)) && fflush($f);
else { rewind($f); @fwrite($f,$stary); ftruncate($f,strlen($stary)); }
flock($f,LOCK_UN);
fclose($f);
}
})php";

// lumadrin_soubor($popisky,$k): the file name of photo $k in original/ and nahled/, as part of an address.
// The build wrote the photo's files under the derived name (A-Z lower-cased) in the file system's UTF-8, to
// which a strtr table the build fills in converts the line's Windows-1250 name; a UTF-8 gallery's line is
// UTF-8 already, and its table is empty. Empty for a line that popisky.txt lacks.
inline constexpr std::string_view kPhotoFileFunction =
    R"php(function lumadrin_soubor($popisky,$k){$popisek=explode("~",isset($popisky[$k])?$popisky[$k]:"");return rawurlencode(strtr(strtr(rtrim($popisek[0],"\r\n"),"ABCDEFGHIJKLMNOPQRSTUVWXYZ","abcdefghijklmnopqrstuvwxyz"),{{utf-8 of windows-1250}}));})php";

// Text functions of the store, in the look's encoding. A stored rating line is in the encoding of the gallery
// that stored it, which may have had the other look; lumadrin_text($t) gives it in this gallery's encoding.
// lumadrin_zkratit($t,$n) cuts a posted text (in either encoding) to $n characters of this one. Names:
// zkratit cut short, tabulka table, znak character. Windows-1250: a line that is valid UTF-8 with bytes from
// 0x80 is converted, a character Windows-1250 lacks as "?" ({{windows-1250 of utf-8}} maps every character it
// has); any other line is taken as it is.
inline constexpr std::string_view kWindows1250TextFunctions =
    R"php(function lumadrin_text($t){static $tabulka={{windows-1250 of utf-8}};return preg_match('/[\x80-\xff]/',$t) && preg_match('//u',$t)?preg_replace_callback('/[\xc0-\xff][\x80-\xbf]*/',function($znak) use ($tabulka){return isset($tabulka[$znak[0]])?$tabulka[$znak[0]]:"?";},$t):$t;}
function lumadrin_zkratit($t,$n){return (string)substr($t,0,$n);})php";
// UTF-8: a line that is not valid UTF-8 is Windows-1250 and converted; a cut keeps whole characters.
inline constexpr std::string_view kUtf8TextFunctions =
    R"php(function lumadrin_text($t){return preg_match('//u',$t)?$t:strtr($t,{{utf-8 of windows-1250}});}
function lumadrin_zkratit($t,$n){return preg_match('/^.{0,'.intval($n).'}/su',lumadrin_text($t),$z)?$z[0]:"";})php";

// An answer of the modern viewer's requests: what the page had buffered is dropped, and $data goes out as
// JSON whose markup characters are escapes, with status $kod; the script ends. Names: kod status, data data.
inline constexpr std::string_view kJsonFunction =
    R"php(function lumadrin_json($kod,$data){if (ob_get_level()>0) @ob_clean();http_response_code($kod);header("Content-Type: application/json; charset=utf-8");header("Cache-Control: no-store");header("X-Content-Type-Options: nosniff");echo json_encode($data,JSON_HEX_TAG|JSON_HEX_AMP|JSON_HEX_APOS|JSON_HEX_QUOT);exit;})php";

// What a look changes in the scripts, which are otherwise the same: the encoding they are written in and
// declare, which is also that of popisky.txt and of the ratings they store, and whether the modern viewer's
// JSON requests are answered (udaje.php, and vlozit.php with udaje=1: a modern gallery with the discussion
// on).
struct ScriptLook {
    TextEncoding encoding;
    std::string charset;  // as the pages and the mails declare it
    bool json_answers;
};
ScriptLook ScriptLookOf(const GallerySettings& settings);

// The parts above with their tables filled in for the look.
std::string RequestValueLines(const ScriptLook& look);
std::string StoreFunctions(const ScriptLook& look);
std::string PhotoFileFunction(const ScriptLook& look);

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

}  // namespace lumadrin
