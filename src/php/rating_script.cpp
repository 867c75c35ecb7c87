#include "php/html_head.h"
#include "php/php_scripts.h"
#include "php/program_identity.h"
#include "php/script_parts.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Line breaks and "~" are stored as character references, so a rating is always one stored line of four
// fields and shows as typed; a rating of blanks only is refused. The form posts; old links that carry the
// rating in the query still work. Only a GET or POST is a rating (a HEAD stores nothing), and a rating adds
// no view. A photo uploaded without its discussion file gets one here, under the lock. The page says the
// rating was sent only when its line was written; a line written only in part (a full disk) is taken back, so
// the next rating starts a line of its own. The owner's mail, only for a stored rating, is plain text in
// windows-1250 with an encoded subject; a host without mail() still stores the rating. Names of this script
// alone: ulozeno stored, konec end, komu to, predmet subject, kus piece.
constexpr std::string_view kRatingScript =
    R"php(<?php header("Content-Type: text/html; charset=windows-1250"); ?>
{{html head}}
<link rel="stylesheet" type="text/css" href="stylzfk.css"/>
<title>{{nazev}}</title>
</head>

<body link="{{barvatextu}}" alink="{{barvatextu}}" vlink="{{barvatextu}}">
<center>
<div id="obsahg">
<?php
if ($_SERVER["REQUEST_METHOD"]=="POST") $_GET=$_POST+$_GET;
if (isset($_GET["hodnoceni"]) && is_string($_GET["hodnoceni"])) $_GET["hodnoceni"]=substr(str_replace("\r\n","\n",$_GET["hodnoceni"]),0,{{longest rating}});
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
{{photo file function}}
$popisky=@file("./popisky.txt");
if (!is_array($popisky)) $popisky=array();
if (trim($hodnoceni)==""):
echo "<h3>Hodnocení je prázdné.</h3>\n";
echo "<a href='zobrazg.php?uk=".intval($uk)."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=$dalsi&diskuse=$diskuse&zpet=1&popis=".rawurlencode(htmlspecialchars_decode($popis,ENT_QUOTES))."&nadpis=".rawurlencode(htmlspecialchars_decode($nadpis,ENT_QUOTES))."&exif=".rawurlencode(htmlspecialchars_decode($exif,ENT_QUOTES))."'><img class='nahled' src='./nahled/".lumadrin_soubor($popisky,$uk)."' alt='$popis'></a>\n";
echo "</div>\n</center>\n</body>\n</html>\n";
exit;
endif;

$datum=getdate();
$s=$datum["mday"].".".$datum["mon"].".".$datum["year"]." ".$datum["hours"].":".$datum["minutes"]."~".$REMOTE_ADDR."~".str_replace(array("~","\r","\n"),array("-"," "," "),$HTTP_USER_AGENT);
{{discussion file}}

$pocitat=$_SERVER["REQUEST_METHOD"]=="GET" || $_SERVER["REQUEST_METHOD"]=="POST";

// The rating as typed, its line breaks and "~" as character references: a stored line keeps its four fields.
$hodnoceni=trim(str_replace("\r","\n",str_replace("\r\n","\n",$hodnoceni)));
$hodnoceni=str_replace(array("~","\n"),array("&#126;","&#10;"),$hodnoceni);

$vys=$hodnoceni."~".$s;
$ulozeno=false;
if ($pocitat && $soubor!="" && is_dir("./diskuse") && ($f=@fopen("./diskuse/".$soubor,"c+"))) {
flock($f,LOCK_EX);
fseek($f,0,SEEK_END);
$konec=ftell($f);
$ulozeno=($konec>0 || @fwrite($f,"0\r\n")===3) && @fwrite($f,$vys."\n")===strlen($vys)+1 && fflush($f);
if (!$ulozeno) ftruncate($f,$konec);
flock($f,LOCK_UN);
fclose($f);
}
{{?email}}if ($ulozeno && function_exists("mail")) {
{{?email}}$komu="{{email}}";
{{?email}}$from=explode("@",$komu);
{{?email}}$from="mail@".$from[1];
{{?email}}$text=htmlspecialchars_decode(str_replace(array("&#126;","&#10;"),array("~","\n"),$hodnoceni)."\n".$nadpis."\n".$popis,ENT_QUOTES)."\n".$s;
{{?email}}$predmet=array();
{{?email}}foreach (str_split(htmlspecialchars_decode($nadpis,ENT_QUOTES),42) as $kus) if ($kus!="") $predmet[]="=?windows-1250?B?".base64_encode($kus)."?=";
{{?email}}@mail($komu,implode("\r\n ",$predmet),wordwrap($text,998,"\n",true),"from: ".$from."\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=windows-1250\r\nContent-Transfer-Encoding: 8bit");
{{?email}}}
{{?email}}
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

}  // namespace

void WriteRatingScript(const std::filesystem::path& target, const GallerySettings& settings) {
    WriteTemplateFile(target / "vlozit.php", TextTemplate(kRatingScript)
                                                 .Set("nazev", PhpHtmlText(settings.nazev))
                                                 .Set("html head", HtmlHead(PhpHtmlAttribute(settings.nazev)))
                                                 .Set("photo file function", PhotoFileFunction())
                                                 .Set("barvatextu", ColorToHtml(settings.barvatextu))
                                                 .Set("request values", std::string(kRequestValueLines))
                                                 .Set("discussion file", std::string(kDiscussionFileLines))
                                                 .Set("hidden fields", std::string(kHiddenFieldLines))
                                                 .Set("longest rating", std::to_string(kLongestRating))
                                                 .Set("email", PhpStringText(settings.email))
                                                 .When("email", MailsRatings(settings.email)));
}

}  // namespace lumadrin
