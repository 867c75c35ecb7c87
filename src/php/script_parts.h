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
inline constexpr std::string_view kRequestValueLines = R"php($pole=array();
foreach ($_GET as $k=>$v) if (!is_string($v)) unset($_GET[$k]);
if (isset($_GET["uk"]) && !preg_match('/^[0-9]+$/D',$_GET["uk"])) unset($_GET["uk"]);
if (isset($_GET["uk"])) $_GET["uk"]=ltrim($_GET["uk"],"0");
if (isset($_GET["nahled"]) && $_GET["nahled"]!=="./nahled") unset($_GET["nahled"]);
if (isset($_GET["original"]) && $_GET["original"]!=="./original") unset($_GET["original"]);
if (!isset($_GET["navrat"]) || !preg_match('/^(index|strana[0-9]+)\.html$/D',$_GET["navrat"])) $_GET["navrat"]="index.html";
foreach ($_GET as $k=>$v) if ($k!=="uk" && $k!=="nahled" && $k!=="original" && $k!=="navrat") $_GET[$k]=str_replace(array("&","<",">","\"","'"),array("&amp;","&lt;","&gt;","&quot;","&#039;"),$v);
foreach (array("uk","exif","nahled","original","dalsi","navrat","nadpis","popis","diskuse","hodnoceni","popisek","zpet","cas","podpis","web","fotka") as $k) if (!isset($_GET[$k])) $_GET[$k]="";)php";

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
inline constexpr std::string_view kStoreFunctions =
    R"php(function lumadrin_hlavicka(){return "<?php http_response_code(404); exit; ?>\n";}
function lumadrin_obsah($data){$h=lumadrin_hlavicka();return strncmp($data,$h,strlen($h))==0?(string)substr($data,strlen($h)):$data;}
function lumadrin_jmeno($radek){$p=explode("~",$radek);return strtr(strtr(rtrim($p[0],"\r\n"),"ABCDEFGHIJKLMNOPQRSTUVWXYZ","abcdefghijklmnopqrstuvwxyz"),{{windows-1250 of name}});}
function lumadrin_nazev($jmeno){
$jmeno=strtr($jmeno,"ABCDEFGHIJKLMNOPQRSTUVWXYZ","abcdefghijklmnopqrstuvwxyz");
$nazev=preg_replace_callback('/[^a-z0-9-]/',function($z){return "_".bin2hex($z[0]);},$jmeno);
return strlen($nazev)>240?substr($nazev,0,200)."_".sprintf("%08x",crc32($jmeno)):$nazev;
}
function lumadrin_zapsat($cesta,$text){
if (!($f=@fopen($cesta,"x"))) return false;
$ok=@fwrite($f,$text)===strlen($text) && @fflush($f);
fclose($f);
if (!$ok) @unlink($cesta);
return $ok;
}
function lumadrin_slozka(){
if (is_dir("./diskuse")) return true;
if (!{{discussion on}} || (!@mkdir("./diskuse",0755) && !is_dir("./diskuse"))) return false;
lumadrin_zapsat("./diskuse/.htaccess","Require all denied\r\n");
lumadrin_zapsat("./diskuse/index.html","");
return true;
}
function lumadrin_drivejsi($popisky){
static $hotovo=false;
if ($hotovo) return;
$hotovo=true;
$soubory=@scandir("./diskuse");
$stare=array();
if (is_array($soubory)) foreach ($soubory as $s) if (strpos($s,".")===false && !is_link("./diskuse/".$s) && is_file("./diskuse/".$s)) $stare[]=$s;
if (!$stare || !($st=lumadrin_stav_otevrit())) return;
$fotky=array();
foreach ($popisky as $radek) { $jmeno=lumadrin_jmeno($radek); if ($jmeno=="") continue; $q=explode(".",$jmeno); $fotky[$q[0]][]=lumadrin_nazev($jmeno); }
foreach ($stare as $s) {
$obsah=@file_get_contents("./diskuse/".$s);
if ($obsah===false) continue;
$cile=array();
if (isset($fotky[$s]) && count($fotky[$s])==1) $cile[]="./diskuse/".$fotky[$s][0].".php";
for ($n=1;$n<=100;$n++) $cile[]="./diskuse/".lumadrin_nazev($s).".drivejsi".($n>1?"-".$n:"").".php";
foreach ($cile as $cil) if (!file_exists($cil)) { if (lumadrin_zapsat($cil,lumadrin_hlavicka().$obsah)) @unlink("./diskuse/".$s); break; }
}
lumadrin_stav_zavrit($st);
}
function lumadrin_diskuse($popisky,$k){
lumadrin_slozka();
lumadrin_drivejsi($popisky);
$jmeno=lumadrin_jmeno(isset($popisky[$k])?$popisky[$k]:"");
return $jmeno==""?"":"./diskuse/".lumadrin_nazev($jmeno).".php";
}
function lumadrin_fotka($popisky,$k){$jmeno=lumadrin_jmeno(isset($popisky[$k])?$popisky[$k]:"");return $jmeno==""?"":lumadrin_nazev($jmeno);}
function lumadrin_klic_cist(){$klic=trim(lumadrin_obsah((string)@file_get_contents("./diskuse/klic.php")));return preg_match('/^[0-9a-f]{64,}$/D',$klic)?$klic:"";}
function lumadrin_klic(){
static $klic=null;
if ($klic!==null) return $klic;
$klic=lumadrin_klic_cist();
if ($klic!="" || !lumadrin_slozka() || !($st=lumadrin_stav_otevrit())) return $klic;
$klic=lumadrin_klic_cist();
if ($klic=="") {
$novy=bin2hex(random_bytes(32));
$docasny="./diskuse/klic.".bin2hex(random_bytes(8)).".php";
if (lumadrin_zapsat($docasny,lumadrin_hlavicka().$novy."\n") && @rename($docasny,"./diskuse/klic.php")) $klic=$novy;
else @unlink($docasny);
}
lumadrin_stav_zavrit($st);
return $klic;
}
function lumadrin_podpis($fotka,$cas){$klic=lumadrin_klic();return $klic=="" || $fotka==""?"":hash_hmac("sha256",$fotka."|".$cas,$klic);}
function lumadrin_stav_otevrit(){$f=is_dir("./diskuse")?@fopen("./diskuse/stav.php","c+"):false;if ($f) { flock($f,LOCK_EX); $o=fstat($f); if ($o["size"]==0) { @fwrite($f,lumadrin_hlavicka()); @fflush($f); } } return $f;}
function lumadrin_stav_cist($f){rewind($f);$stav=array();foreach (explode("\n",lumadrin_obsah((string)stream_get_contents($f))) as $r) { $p=explode(" ",trim($r)); if (count($p)>=2) $stav[]=$p; } return $stav;}
function lumadrin_stav_zapsat($f,$stav){$cas=time();$text=lumadrin_hlavicka();foreach ($stav as $p) if ($p[0]=="n" || $cas-intval($p[1])<86400) $text.=implode(" ",$p)."\n";rewind($f);if (@fwrite($f,$text)===strlen($text)) @ftruncate($f,strlen($text));@fflush($f);}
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
// there is no file); a request that does not count leaves the stored count (0 when there is no file). A file
// that cannot be made or changed (the usual upload mistake: owned by another user than the web server's)
// leaves $zapsano false, without a PHP warning, so the page can say so.
inline constexpr std::string_view kViewCounterLines = R"php($pocet=$pocitat?1:0;
$zapsano=true;
if (!$pocitat && $cesta!="" && ($f=@fopen($cesta,"r"))) {
flock($f,LOCK_SH);
$pocet=intval(lumadrin_obsah((string)stream_get_contents($f)));
flock($f,LOCK_UN);
fclose($f);
}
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
    bool discussion;  // the gallery was built with the discussion on: a missing diskuse/ may be made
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
