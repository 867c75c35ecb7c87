#include "php/php_scripts.h"
#include "php/script_parts.h"

#include "php/discussion_store.h"
#include "php/html_head.h"
#include "php/program_identity.h"
#include "platform/password_hash.h"
#include "platform/text_file.h"
#include "platform/text_template.h"
#include "settings/page_vocabulary.h"
#include "settings/text_helpers.h"

namespace lumadrin {
namespace {

// Line $uk of popisky.txt names the photo, and its derived name (A-Z lower-cased) gives its files in
// original/ and nahled/, and those of its neighbours: nothing depends on a listing of the folders, so
// leftover files and the server's sort order cannot shift a photo. The heading is the gallery's title as the
// build baked it, the caption and the EXIF line those of the photo's line: nothing a link carries is shown
// (links of earlier versions still carry "popis", "exif" and "nadpis", which are ignored). A line popisky.txt
// lacks (or a gallery without one) shows no photo and empty texts. An index past the last photo, of any
// length, is only ever compared. A photo's alt text (the neighbours' thumbnails' too) is its caption, or its
// file name.
constexpr std::string_view kViewerCoreScript = R"php(<?php
{{request values}}
$SCRIPT_NAME=$_SERVER["SCRIPT_NAME"];
function lumadrin_pole($popisek,$k){return htmlspecialchars(rtrim(isset($popisek[$k])?$popisek[$k]:"","\r\n"),ENT_QUOTES,"ISO-8859-1");}
function lumadrin_alt($popisky,$k){$popisek=explode("~",isset($popisky[$k])?$popisky[$k]:"");$alt=lumadrin_pole($popisek,1);return $alt!=""?$alt:lumadrin_pole($popisek,0);}
{{photo file function}}
$uk=$_GET["uk"];$nahled=$_GET["nahled"];$original=$_GET["original"];$dalsi=$_GET["dalsi"];$navrat=$_GET["navrat"];$diskuse=$_GET["diskuse"];
if (empty($uk)) $uk=0;
if (empty($nahled)) $nahled="./nahled";
if (empty($original)) $original="./original";
if (empty($dalsi)) $dalsi=false; 

$popisky=@file("./popisky.txt");
if (!is_array($popisky)) $popisky=array();
$i=count($popisky);
$popisek=explode("~",isset($popisky[$uk])?$popisky[$uk]:"");
$nadpis="{{nazev}}";
$popis=lumadrin_pole($popisek,1);
{{?bez nazvu galerie}}$nadpis="";
{{?bez nazvu obrazku}}$popis="";
$exif=explode(";",lumadrin_pole($popisek,2));
$exif=implode(" ",$exif);
echo "<center>\n";
echo "<h2>$nadpis</h2>";
echo "<h3>$popis</h3>\n";
echo "<table border='0' width='{{velikostobrazku}}' class='strankasobrazkem'>\n";
if (($uk>0)&&($uk<=$i)&&($dalsi==true)):
echo "<tr>\n<td align='left'>\n";
echo"<a href='$SCRIPT_NAME?uk=".($uk-1)."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=1&diskuse=$diskuse'>{{predchozi}}</a></td>\n";
endif;
echo "<td align='center'><a href='$navrat'>{{zpet}}</a></td>\n";
if (($uk>=0)&&($uk<$i-1)&&($dalsi==true)):
echo "<td align='right'>\n";
echo"<a href='$SCRIPT_NAME?uk=".($uk+1)."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=1&diskuse=$diskuse'>{{dalsi}}</a></td></tr>\n";
endif;
echo "<tr>\n<td colspan='3' align='center'>\n<span>$exif</span>\n</td>\n</tr>\n";
if (($uk>=0)&&($uk<$i)&&lumadrin_soubor($popisky,$uk)!="") echo "<tr>\n<td colspan='3' align='center'>\n<img src='$original/".lumadrin_soubor($popisky,$uk)."' alt='".lumadrin_alt($popisky,$uk)."'>\n</td>\n</tr>\n";
{{?nahledy}}if (($uk>0)&&($uk<=$i)&&($dalsi==true)):
{{?nahledy}}echo "<tr>\n<td align='left'>\n";
{{?nahledy}}echo"<a href='$SCRIPT_NAME?uk=".($uk-1)."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=1&diskuse=$diskuse'>\n<img class='nahled' src='$nahled/".lumadrin_soubor($popisky,$uk-1)."' alt='".lumadrin_alt($popisky,$uk-1)."'></a></td>\n";
{{?nahledy}}endif;
{{?nahledy}}echo "<td align='center'></td>\n";
{{?nahledy}}if (($uk>=0)&&($uk<$i-1)&&($dalsi==true)):
{{?nahledy}}echo "<td align='right'>\n";
{{?nahledy}}echo"<a href='$SCRIPT_NAME?uk=".($uk+1)."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=1&diskuse=$diskuse'>\n<img class='nahled' src='$nahled/".lumadrin_soubor($popisky,$uk+1)."' alt='".lumadrin_alt($popisky,$uk+1)."'></a></td></tr>\n";
{{?nahledy}}endif;

echo"</table>\n</center>\n"
?>

)php";

// Only a GET is a view (link checkers send HEAD), and not the return from the rating page ("zpet"), whose
// viewer page the visitor has seen; a request that does not count shows the stored count. The form carries
// its photo's name ("fotka"), its time and their signature ("cas", "podpis") and a field people never see and
// so never fill ("web"), which vlozit.php checks. The rating form posts, so a long
// rating meets no limit of the request line. Visitors see the date and the text of each rating; the address
// and the browser stay in the file.
constexpr std::string_view kViewerPageScript =
    R"php(<?php header("Content-Type: text/html; charset={{charset}}"); ?>
{{html head}}
<link rel="stylesheet" type="text/css" href="stylzfk.css">
<title>{{nazev}}</title>
<SCRIPT LANGUAGE="JavaScript" type="text/javascript">
<!--
function testform()
{
var vysledek=true;
if (document.all["hodnoceni"].value.replace(/\s/g,"")=="")
{
alert("Není nic napsáno !");
document.all["hodnoceni"].focus();
vysledek=false;
return vysledek;
}
}
//-->
</script>
</head>

<body link="{{barvatextu}}" alink="{{barvatextu}}" vlink="{{barvatextu}}">
<center>
<div id="fotophp">
<?php require "./zobraz.php";
echo "</div>";
$diskuse=$_GET["diskuse"];
if (empty($diskuse)) $diskuse=0;
if ($diskuse==0):
echo "</center>\n</body>\n</html>\n";
exit;
endif;
?>
<hr>
<form action="vlozit.php" method="post" onsubmit="return testform();">
<table border="0">
<tr>
<td>
<?php
{{store functions}}
{{discussion file}}

$pocitat=$_SERVER["REQUEST_METHOD"]=="GET" && $_GET["zpet"]=="";
{{view counter}}
$cas=time();
echo "<label for='hodnoceni'><span class='ndiskuse'>{{hodnoceni}}</span></label>\n";
echo "</td>\n<td>\n";
if ($zapsano) echo "<span class='ndiskuse'>{{zobrazeno}}".$pocet."x</span>\n";
else echo "<span class='ndiskuse'>zobrazení nejde započítat: server nemůže zapisovat do složky diskuse</span>\n";
?>
</td>
</tr>
<tr>
<td colspan="2" align="center">
<textarea name="hodnoceni" id="hodnoceni" rows=4 cols=60 maxlength="{{longest rating}}"></textarea>
</td>
</tr>
<tr>
<td colspan="2" align="center">
<input type="submit" value="{{odeslat}}">
</td>
</tr>
</table>
{{hidden fields}}
<input type="hidden" name="cas" value="<?=$cas?>">
<input type="hidden" name="fotka" value="<?=lumadrin_fotka($popisky,$uk)?>">
<input type="hidden" name="podpis" value="<?=lumadrin_podpis(lumadrin_fotka($popisky,$uk),$cas)?>">
<div style="display:none"><input type="text" name="web" value="" tabindex="-1" autocomplete="off"></div>
</form>

<table border="0" width="{{sirkastranky}}">
<tr>
<td>
<?php
$komentare=($cesta!="" && is_file($cesta))?explode("\n",lumadrin_obsah((string)@file_get_contents($cesta))):array();
reset($komentare);
while(current($komentare)):
 if (key($komentare)>0):
 $radek=explode("~",lumadrin_text(current($komentare)));
 echo "<div class='hr1'>".(isset($radek[1])?$radek[1]:"")."</div>";
 echo "<div class='hr2'>".str_replace("&#10;","<br>\n",$radek[0])."</div>";
 endif;
next($komentare);
endwhile;
?>
</td>
</tr>
</table>

</center>
</body>
</html>
)php";

// A word of the vocabulary, echoed as HTML from a double-quoted PHP string.
std::string Word(const char* key, const std::filesystem::path& vocabulary_path) {
    return PhpStringText(PhpHtmlText(LookupPageWord(key, vocabulary_path)));
}

}  // namespace

void WriteViewerCoreScript(const std::filesystem::path& target, const GallerySettings& settings,
                           const std::filesystem::path& vocabulary_path) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "zobraz.php",
                      TextTemplate(kViewerCoreScript)
                          .Set("request values", RequestValueLines(look))
                          .Set("photo file function", PhotoFileFunction(look))
                          .Set("velikostobrazku", PhpStringText(PhpHtmlAttribute(settings.velikostobrazku)))
                          .Set("nazev", PhpStringText(PhpHtmlText(settings.nazev)))
                          .Set("predchozi", Word("predchozi", vocabulary_path))
                          .Set("zpet", Word("zpet", vocabulary_path))
                          .Set("dalsi", Word("dalsi", vocabulary_path))
                          .When("bez nazvu galerie", !settings.nazevgalerie)
                          .When("bez nazvu obrazku", !settings.nazevobrazku)
                          .When("nahledy", settings.nahledypruchozi),
                      look.encoding);
}

void WriteViewerPageScript(const std::filesystem::path& target, const GallerySettings& settings,
                           const std::filesystem::path& vocabulary_path) {
    const ScriptLook look = ScriptLookOf(settings);
    WriteTemplateFile(target / "zobrazg.php",
                      TextTemplate(kViewerPageScript)
                          .Set("charset", look.charset)
                          .Set("nazev", PhpHtmlText(settings.nazev))
                          .Set("html head", HtmlHead(PhpHtmlAttribute(settings.nazev), look.charset, "cs"))
                          .Set("barvatextu", ColorToHtml(settings.barvatextu))
                          .Set("store functions", StoreFunctions(look))
                          .Set("discussion file", std::string(kDiscussionFileLines))
                          .Set("hidden fields", std::string(kHiddenFieldLines))
                          .Set("view counter", std::string(kViewCounterLines))
                          .Set("hodnoceni", Word("hodnoceni", vocabulary_path))
                          .Set("zobrazeno", Word("zobrazeno", vocabulary_path))
                          .Set("odeslat", PhpHtmlAttribute(LookupPageWord("odeslat", vocabulary_path)))
                          .Set("longest rating", std::to_string(kLongestRating))
                          .Set("sirkastranky", std::to_string(settings.sirkastranky)),
                      look.encoding);
}

void WritePhpScripts(const std::filesystem::path& target, const GallerySettings& settings,
                     const std::filesystem::path& vocabulary_path) {
    WriteViewerPageScript(target, settings, vocabulary_path);
    WriteViewerCoreScript(target, settings, vocabulary_path);
    WriteRatingScript(target, settings);
    if (ScriptLookOf(settings).json_answers) WriteDataScript(target, settings);
    if (IsAdminPasswordHash(settings.spravaheslo)) WriteAdminScript(target, settings);
    if (settings.diskuse) WriteDiscussionFolderGuards(target);
}

void WriteTreeAdminScript(const std::filesystem::path& target, const GallerySettings& settings,
                          const std::vector<ModeratedAlbum>& albums) {
    if (IsAdminPasswordHash(settings.spravaheslo)) WriteAdminScript(target, settings, albums);
}

}  // namespace lumadrin
