<?php header("Content-Type: text/html; charset={{charset}}"); header("X-Frame-Options: DENY"); header("Cache-Control: no-store"); header("Referrer-Policy: no-referrer");
{{store functions}}
$https=!empty($_SERVER["HTTPS"]) && $_SERVER["HTTPS"]!=="off";
$slozka=str_replace("\\","/",dirname($_SERVER["SCRIPT_NAME"]));
if ($slozka=="" || substr($slozka,-1)!="/") $slozka.="/";
if (PHP_VERSION_ID>=70300) session_set_cookie_params(array("lifetime"=>0,"path"=>$slozka,"secure"=>$https,"httponly"=>true,"samesite"=>"Strict"));
else session_set_cookie_params(0,$slozka."; samesite=Strict","",$https,true);
$HESLO='{{password hash}}';
$GALERIE=hash("sha256","lumadrin-sprava|".$HESLO."|".__DIR__);
session_name("lumadrin_sprava_".substr($GALERIE,0,16));
session_start();
$ALBA={{albums}};
$adresa=lumadrin_sit($_SERVER["REMOTE_ADDR"]);
$zprava="";
function lumadrin_sit($a){$b=@inet_pton($a);return $b!==false && strlen($b)==16 && substr($b,0,12)!=="\0\0\0\0\0\0\0\0\0\0\xff\xff"?bin2hex(substr($b,0,8))."/64":$a;}
function lumadrin_h($t){return htmlspecialchars((string)$t,ENT_QUOTES,"ISO-8859-1");}
function lumadrin_album($album){$koren=__DIR__;return @chdir($album===""?$koren:$koren."/".$album);}
function lumadrin_popisky(){$popisky=@file("./popisky.txt");return is_array($popisky)?$popisky:array();}
if ($_SERVER["REQUEST_METHOD"]=="POST" && isset($_POST["heslo"]) && is_string($_POST["heslo"])) {
$st=lumadrin_stav_otevrit();
if (!$st) $zprava="Přihlášení nejde ověřit: server nemůže zapisovat do složky diskuse.";
else {
$stav=lumadrin_stav_cist($st);
if (lumadrin_pocet($stav,"p",$adresa,900)>={{login attempts}} || lumadrin_pocet($stav,"p",null,900)>={{gallery login attempts}}) $zprava="Příliš mnoho neúspěšných pokusů, zkuste to později.";
elseif (password_verify($_POST["heslo"],$HESLO) || (preg_match('/[\x80-\xff]/',$_POST["heslo"]) && preg_match('//u',$_POST["heslo"]) && password_verify(strtr($_POST["heslo"],{{windows-1250 of utf-8}}),$HESLO))) { session_regenerate_id(true); $_SESSION["prihlasen"]=1; $_SESSION["galerie"]=$GALERIE; $_SESSION["token"]=bin2hex(random_bytes(16)); }
else { $stav[]=array("p",time(),$adresa); $zprava="Heslo nesouhlasí."; }
lumadrin_stav_zapsat($st,$stav);
lumadrin_stav_zavrit($st);
}
}
$prihlasen=!empty($_SESSION["prihlasen"]) && isset($_SESSION["token"],$_SESSION["galerie"]) && is_string($_SESSION["galerie"]) && hash_equals($GALERIE,$_SESSION["galerie"]);
if ($prihlasen && $_SERVER["REQUEST_METHOD"]=="POST" && isset($_POST["akce"])) {
if (!isset($_POST["token"]) || !is_string($_POST["token"]) || !hash_equals($_SESSION["token"],$_POST["token"])) $zprava="Požadavek nepřišel z této stránky.";
elseif ($_POST["akce"]==="odhlasit") { $_SESSION=array(); session_destroy(); $prihlasen=false; $zprava="Odhlášeno."; }
elseif ($_POST["akce"]==="smazat" && isset($_POST["album"],$_POST["uk"],$_POST["radek"],$_POST["otisk"]) && is_string($_POST["album"]) && is_string($_POST["uk"]) && preg_match('/^[0-9]+$/D',$_POST["uk"]) && is_string($_POST["radek"]) && preg_match('/^[0-9]+$/D',$_POST["radek"]) && is_string($_POST["otisk"])) {
$zprava="Hodnocení se nepodařilo smazat: soubor se mezitím změnil nebo nejde zapsat.";
$cesta="";
foreach ($ALBA as $album) if (bin2hex($album[0])===$_POST["album"] && lumadrin_album($album[0])) $cesta=lumadrin_diskuse(lumadrin_popisky(),$_POST["uk"]);
if ($cesta!="" && ($f=@fopen($cesta,"r+"))) {
flock($f,LOCK_EX);
$stary=(string)stream_get_contents($f);
$radky=explode("\n",lumadrin_obsah($stary));
$i=intval($_POST["radek"]);
if ($i>=1 && $i<count($radky) && $radky[$i]!="" && hash_equals(md5($radky[$i]),$_POST["otisk"])) {
array_splice($radky,$i,1);
$novy=lumadrin_hlavicka().implode("\n",$radky);
rewind($f);
if (@fwrite($f,$novy)===strlen($novy) && ftruncate($f,strlen($novy)) && fflush($f)) $zprava="Hodnocení bylo smazáno.";
else { rewind($f); @fwrite($f,$stary); ftruncate($f,strlen($stary)); }
}
flock($f,LOCK_UN);
fclose($f);
}
lumadrin_album("");
}
}
?>
{{html head}}
<link rel="stylesheet" type="text/css" href="stylzfk.css">
<title>Správa hodnocení: {{nazev}}</title>
</head>

<body link="{{barvatextu}}" alink="{{barvatextu}}" vlink="{{barvatextu}}">
<center>
<div id="obsahg">
<h2>Správa hodnocení</h2>
<?php
if ($zprava!="") echo "<h3>".lumadrin_h($zprava)."</h3>\n";
if (!$prihlasen):
?>
<form method="post" action="sprava.php">
<input type="password" name="heslo" autocomplete="current-password" autofocus>
<input type="submit" value="přihlásit">
</form>
<?php
else:
$token=lumadrin_h($_SESSION["token"]);
echo "<form method='post' action='sprava.php'><input type='hidden' name='akce' value='odhlasit'><input type='hidden' name='token' value='$token'><input type='submit' value='odhlásit'></form>\n";
foreach ($ALBA as $album) {
if (!lumadrin_album($album[0])) continue;
$popisky=lumadrin_popisky();
$kde=bin2hex($album[0]);
if (count($ALBA)>1) echo "<h2 class='album'>".lumadrin_h($album[2]).($album[0]===""?"":" <span class='ndiskuse'>".lumadrin_h($album[1])."</span>")."</h2>\n";
foreach ($popisky as $k=>$radek) {
$p=explode("~",$radek);
$jmeno=rtrim($p[0],"\r\n");
if ($jmeno=="") continue;
$cesta=lumadrin_diskuse($popisky,$k);
$radky=explode("\n",$cesta!="" && is_file($cesta)?lumadrin_obsah((string)@file_get_contents($cesta)):"");
echo "<h3>".lumadrin_h($jmeno)." <span class='ndiskuse'>zobrazeno ".intval($radky[0])."x</span></h3>\n";
for ($i=1;$i<count($radky);$i++) {
if ($radky[$i]=="") continue;
$r=explode("~",lumadrin_text($radky[$i]));
for ($j=1;$j<4;$j++) if (!isset($r[$j])) $r[$j]="";
echo "<div class='hr1'>".lumadrin_h($r[1])." : ".lumadrin_h($r[2])." : ".lumadrin_h($r[3])."</div>\n";
echo "<div class='hr2'>".str_replace("&#10;","<br>\n",$r[0])."</div>\n";
echo "<form method='post' action='sprava.php'><input type='hidden' name='akce' value='smazat'><input type='hidden' name='token' value='$token'><input type='hidden' name='album' value='$kde'><input type='hidden' name='uk' value='$k'><input type='hidden' name='radek' value='$i'><input type='hidden' name='otisk' value='".md5($radky[$i])."'><input type='submit' value='smazat'></form>\n";
}
}
$drivejsi=@glob("./diskuse/*.drivejsi*.php");
if ($drivejsi) {
echo "<h3>Soubory diskuse z dřívější verze programu</h3>\n<div class='hr2'>Nepatří jediné fotografii galerie, proto je skripty uložily pod novým jménem a návštěvníci je nedostanou. Hodnocení z nich můžete ručně přenést do souboru diskuse fotografie, nebo soubor smazat.</div>\n";
foreach ($drivejsi as $soubor) echo "<div class='hr1'>".lumadrin_h(($album[0]===""?"":$album[1]."/")."diskuse/".basename($soubor))."</div>\n";
}
}
lumadrin_album("");
endif;
?>
</div>
</center>
</body>
</html>

