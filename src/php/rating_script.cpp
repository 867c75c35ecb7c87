#include "php/html_head.h"
#include "php/php_scripts.h"
#include "php/program_identity.h"
#include "php/script_parts.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Stores a rating posted by the viewer's form, and only that: a GET stores nothing (405, with the way back);
// a post from another site (its Origin, else its Referer, names another host), without the form's valid
// signature (of the photo and the time the form was made, hours old at most), or with the field people never
// fill, is refused with a plain message. An address may rate a few times a minute and some dozens a day; more
// is refused. Line breaks and "~" are stored as character references, so a rating is always one stored line
// of four fields and shows as typed; a rating of blanks only is refused. A rating adds no view. A photo
// uploaded without its discussion file gets one here, under the lock. The page says the rating was sent only
// when its line was written; a line written only in part (a full disk) is taken back, so the next rating
// starts a line of its own. The owner's mail goes out only for a stored rating, and at most so many an hour;
// the next mail says how many ratings came without one. It is plain text in the gallery's encoding with an
// encoded subject, cut into encoded words on character boundaries; a host without mail() still stores the
// rating. In a gallery that answers JSON, a post with udaje=1 (the modern viewer's fetch) gets the same
// checks and the same messages as JSON, {"ok":true,"zprava":...} or {"ok":false,"zprava":...}, with a status
// that says why: 405 not posted, 403 not from the gallery's form, 400 empty, 429 too many, 404 no such photo,
// 500 not written or no secret to check the form by (diskuse/ cannot be written); the page of a refusal has
// the same status (the page is buffered, so that a refusal found further down still sets it). The form names
// its photo ("fotka", the name of its discussion file without ".php", which the signature covers), so a
// rebuild that moved the photo in the order changes nothing, and a photo no longer in the gallery gets no
// rating. The title, caption and EXIF line of the page and of the owner's mail come from the gallery itself
// (the baked title, popisky.txt), never from the post; the mail names the photo's file. Names of this script
// alone: ulozeno stored, konec end, kod status, zacatek beginning, komu to, predmet subject, kus piece, zpet
// the way back, hostitel host, puvod origin, odkud where from, posta mail, bezposty without mail, udaje data
// (a JSON answer).
constexpr std::string_view kRatingScript =
    R"php({{?json}}<?php $udaje=$_POST+$_GET; $udaje=isset($udaje["udaje"]) && $udaje["udaje"]==="1"; if ($udaje) ob_start(); ?>
<?php ob_start(); header("Content-Type: text/html; charset={{charset}}"); if ($_SERVER["REQUEST_METHOD"]!="POST") { header("HTTP/1.1 405 Method Not Allowed"); header("Allow: POST"); } ?>
{{html head}}
<link rel="stylesheet" type="text/css" href="stylzfk.css"/>
<title>{{nazev}}</title>
</head>

<body link="{{barvatextu}}" alink="{{barvatextu}}" vlink="{{barvatextu}}">
<center>
<div id="obsahg">
<?php
{{store functions}}
{{photo file function}}
{{?json}}{{json function}}
if ($_SERVER["REQUEST_METHOD"]=="POST") $_GET=$_POST+$_GET;
if (isset($_GET["hodnoceni"]) && is_string($_GET["hodnoceni"])) $_GET["hodnoceni"]=lumadrin_zkratit(str_replace("\r\n","\n",$_GET["hodnoceni"]),{{longest rating}});
{{request values}}
if (isset($_GET["nadpis"])) $_GET["nadpis"]=str_replace(array("\r","\n"),"",$_GET["nadpis"]);
$exif=isset($_GET["exif"])?$_GET["exif"]:"";
$REMOTE_ADDR=$_SERVER["REMOTE_ADDR"];
$HTTP_USER_AGENT=isset($_SERVER["HTTP_USER_AGENT"])?$_SERVER["HTTP_USER_AGENT"]:"";
$uk=$_GET["uk"];$nahled=$_GET["nahled"];$original=$_GET["original"];$dalsi=$_GET["dalsi"];$navrat=$_GET["navrat"];$nadpis=$_GET["nadpis"];$popis=$_GET["popis"];
$hodnoceni=$_GET["hodnoceni"];
$popisek=$_GET["popisek"];
$nahled=$_GET["nahled"];
$diskuse=$_GET["diskuse"];
if (empty($uk)) $uk=0;
{{discussion file}}
// The form names its photo: the rating goes to that photo wherever a rebuild has put it since.
$fotka=$_GET["fotka"];
$nalezena=false;
if ($fotka!="") foreach ($popisky as $k=>$radek) if (lumadrin_fotka($popisky,$k)===$fotka) { $uk=$k; $nalezena=true; $cesta=lumadrin_diskuse($popisky,$k); break; }
$zpet="<a href='zobrazg.php?uk=".$uk."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=$dalsi&diskuse=$diskuse&zpet=1&popis=".rawurlencode(htmlspecialchars_decode($popis,ENT_QUOTES))."&nadpis=".rawurlencode(htmlspecialchars_decode($nadpis,ENT_QUOTES))."&exif=".rawurlencode(htmlspecialchars_decode($exif,ENT_QUOTES))."'><img class='nahled' src='./nahled/".lumadrin_soubor($popisky,$uk)."' alt='$popis'></a>\n";
function lumadrin_konec($zprava,$zpet,$kod){
{{?json}}if ($GLOBALS["udaje"]) lumadrin_json($kod,array("ok"=>false,"zprava"=>$zprava));
http_response_code($kod);
echo "<h3>$zprava</h3>\n".$zpet;echo "</div>\n</center>\n</body>\n</html>\n";exit;}

if ($_SERVER["REQUEST_METHOD"]!="POST") lumadrin_konec("Hodnocení se posílá formulářem pod fotografií.",$zpet,405);
$hostitel=isset($_SERVER["HTTP_HOST"])?strtolower($_SERVER["HTTP_HOST"]):"";
$puvod=isset($_SERVER["HTTP_ORIGIN"])?$_SERVER["HTTP_ORIGIN"]:(isset($_SERVER["HTTP_REFERER"])?$_SERVER["HTTP_REFERER"]:"");
if ($puvod!="") {
$u=@parse_url($puvod);
$odkud=is_array($u) && isset($u["host"])?strtolower($u["host"]).(isset($u["port"])?":".$u["port"]:""):"";
if ($odkud!==$hostitel) lumadrin_konec("Hodnocení nepřišlo z formuláře této galerie, proto nebylo uloženo.",$zpet,403);
}
$cas=$_GET["cas"];
if (lumadrin_klic()=="") lumadrin_konec("Hodnocení nejde uložit: server nemůže zapisovat do složky diskuse.",$zpet,500);
$podpis=lumadrin_podpis($fotka,$cas);
if ($_GET["web"]!="" || $podpis=="" || !preg_match('/^[0-9]{1,12}$/D',$cas) || time()-intval($cas)>{{token lifetime}} || intval($cas)>time()+300 || !hash_equals($podpis,$_GET["podpis"]))
lumadrin_konec("Hodnocení nepřišlo z formuláře této galerie, proto nebylo uloženo.",$zpet,403);
if (!$nalezena) lumadrin_konec("Fotografie, ke které hodnocení patří, už v galerii není, proto nebylo uloženo.",$zpet,404);
if (trim($hodnoceni)=="") lumadrin_konec("Hodnocení je prázdné.",$zpet,400);

$datum=getdate();
$s=$datum["mday"].".".$datum["mon"].".".$datum["year"]." ".$datum["hours"].":".sprintf("%02d",$datum["minutes"])."~".$REMOTE_ADDR."~".str_replace(array("~","\r","\n"),array("-"," "," "),$HTTP_USER_AGENT);

// The rating as typed, its line breaks and "~" as character references: a stored line keeps its four fields.
$hodnoceni=trim(str_replace("\r","\n",str_replace("\r\n","\n",$hodnoceni)));
$hodnoceni=str_replace(array("~","\n"),array("&#126;","&#10;"),$hodnoceni);

$vys=$hodnoceni."~".$s;
$ulozeno=false;
$posta=false;
$bezposty=0;
if ($cesta!="" && ($st=lumadrin_stav_otevrit())) {
$stav=lumadrin_stav_cist($st);
if (lumadrin_pocet($stav,"h",$REMOTE_ADDR,60)>={{ratings a minute}} || lumadrin_pocet($stav,"h",$REMOTE_ADDR,86400)>={{ratings a day}}) {
lumadrin_stav_zavrit($st);
lumadrin_konec("Příliš mnoho hodnocení, zkuste to později.",$zpet,429);
}
if ($f=@fopen($cesta,"c+")) {
flock($f,LOCK_EX);
fseek($f,0,SEEK_END);
$konec=ftell($f);
$zacatek=$konec>0?"":lumadrin_hlavicka()."0\r\n";
$ulozeno=@fwrite($f,$zacatek.$vys."\n")===strlen($zacatek.$vys)+1 && fflush($f);
if (!$ulozeno) ftruncate($f,$konec);
flock($f,LOCK_UN);
fclose($f);
}
if ($ulozeno) {
$stav[]=array("h",time(),$REMOTE_ADDR);
if ({{mails}}) {
$n=0;
foreach ($stav as $i=>$p) if ($p[0]=="n") { $n+=intval($p[1]); unset($stav[$i]); }
if (lumadrin_pocet($stav,"m",null,3600)<{{mails an hour}}) { $posta=true; $bezposty=$n; $stav[]=array("m",time()); }
else $stav[]=array("n",$n+1);
}
}
lumadrin_stav_zapsat($st,$stav);
lumadrin_stav_zavrit($st);
}
$nadpis="{{nazev in php}}";
$p=explode("~",isset($popisky[$uk])?$popisky[$uk]:"");
$popis=isset($p[1])?htmlspecialchars(rtrim($p[1],"\r\n"),ENT_QUOTES,"ISO-8859-1"):"";
$exif=isset($p[2])?htmlspecialchars(rtrim($p[2],"\r\n"),ENT_QUOTES,"ISO-8859-1"):"";
{{?email}}if ($posta && function_exists("mail")) {
{{?email}}$komu="{{email}}";
{{?email}}$from=explode("@",$komu);
{{?email}}$from="mail@".$from[1];
{{?email}}$text=htmlspecialchars_decode(str_replace(array("&#126;","&#10;"),array("~","\n"),$hodnoceni)."\n".$nadpis."\n".$popis,ENT_QUOTES)."\n".rtrim($p[0],"\r\n")."\n".$s;
{{?email}}if ($bezposty>0) $text.="\n\nOd minulého e-mailu přibylo dalších ".$bezposty." hodnocení, o kterých e-mail nepřišel (nejvýš {{mails an hour}} e-mailů za hodinu).";
{{?email}}$predmet=array();
{{?email}}foreach ({{subject pieces}} as $kus) if ($kus!="") $predmet[]="=?{{charset}}?B?".base64_encode($kus)."?=";
{{?email}}@mail($komu,implode("\r\n ",$predmet),{{wrapped text}},"from: ".$from."\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset={{charset}}\r\nContent-Transfer-Encoding: 8bit");
{{?email}}}
{{?email}}
{{?json}}if ($udaje) lumadrin_json($ulozeno?200:($cesta==""?404:500),$ulozeno?array("ok"=>true,"zprava"=>"Vaše hodnocení bylo odesláno"):array("ok"=>false,"zprava"=>"Vaše hodnocení se nepodařilo uložit"));
if ($ulozeno) echo "<h3>Vaše hodnocení bylo odesláno</h3>\n";
else echo "<h3>Vaše hodnocení se nepodařilo uložit</h3>\n";
?>
<form action="zobrazg.php" method="get">
{{hidden fields}}
<input type="hidden" name="zpet" value="1">
<input type="submit" value="zpět">
</form>

</div>
</center>
</body>
</html>
)php";

// Ratings are mailed only to an address that can be one: more than five characters with "@" and ".".
bool MailsRatings(const std::string& email) {
    return email.size() > 5 && email.find('@') != std::string::npos && email.find('.') != std::string::npos;
}

// The subject's text cut into pieces of whole characters that each make an encoded word of at most 75
// characters: 42 bytes of Windows-1250, 10 characters of UTF-8 (at most 40 bytes).
std::string SubjectPieces(const ScriptLook& look) {
    if (look.encoding == TextEncoding::kUtf8)
        return "(preg_match_all('/.{1,10}/su',htmlspecialchars_decode($nadpis,ENT_QUOTES),$kusy)"
               "?$kusy[0]:array())";
    return "str_split(htmlspecialchars_decode($nadpis,ENT_QUOTES),42)";
}

// The mail's text in lines of at most 998 bytes, as mail allows; in UTF-8 a word is broken only between
// characters, every 240 (at most 960 bytes).
std::string WrappedText(const ScriptLook& look) {
    if (look.encoding == TextEncoding::kUtf8)
        return "wordwrap(preg_replace('/\\S{240}(?=\\S)/u',\"$0\\n\",$text),998,\"\\n\",false)";
    return "wordwrap($text,998,\"\\n\",true)";
}

}  // namespace

void WriteRatingScript(const std::filesystem::path& target, const GallerySettings& settings) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "vlozit.php",
                      TextTemplate(kRatingScript)
                          .Set("charset", look.charset)
                          .Set("nazev", PhpHtmlText(settings.nazev))
                          .Set("nazev in php", PhpStringText(PhpHtmlText(settings.nazev)))
                          .Set("html head", HtmlHead(PhpHtmlAttribute(settings.nazev), look.charset, "cs"))
                          .Set("photo file function", PhotoFileFunction(look))
                          .Set("barvatextu", ColorToHtml(settings.barvatextu))
                          .Set("request values", RequestValueLines(look))
                          .Set("store functions", StoreFunctions(look))
                          .Set("json function", std::string(kJsonFunction))
                          .When("json", look.json_answers)
                          .Set("subject pieces", SubjectPieces(look))
                          .Set("wrapped text", WrappedText(look))
                          .Set("discussion file", std::string(kDiscussionFileLines))
                          .Set("token lifetime", std::to_string(kFormLifetimeSeconds))
                          .Set("ratings a minute", std::to_string(kRatingsAMinute))
                          .Set("ratings a day", std::to_string(kRatingsADay))
                          .Set("mails an hour", std::to_string(kMailsAnHour))
                          .Set("mails", MailsRatings(settings.email) ? "true" : "false")
                          .Set("hidden fields", std::string(kHiddenFieldLines))
                          .Set("longest rating", std::to_string(kLongestRating))
                          .Set("email", PhpStringText(settings.email))
                          .When("email", MailsRatings(settings.email)),
                      look.encoding);
}

}  // namespace lumadrin
