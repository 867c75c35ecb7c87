{{?json}}<?php $udaje=$_POST+$_GET; $udaje=isset($udaje["udaje"]) && $udaje["udaje"]==="1"; if ($udaje) ob_start(); ?>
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
$p=explode("~",isset($popisky[$uk])?$popisky[$uk]:"");
$alt=htmlspecialchars(rtrim(isset($p[1]) && trim($p[1])!=""?$p[1]:$p[0],"\r\n"),ENT_QUOTES,"ISO-8859-1");
$zpet="<a href='zobrazg.php?uk=".$uk."&navrat=$navrat&nahled=$nahled&original=$original&dalsi=$dalsi&diskuse=$diskuse&zpet=1'><img class='nahled' src='./nahled/".lumadrin_soubor($popisky,$uk)."' alt='$alt'></a>\n";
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

