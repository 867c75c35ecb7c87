<?php
{{json function}}
if ($_SERVER["REQUEST_METHOD"]!="GET") { header("Allow: GET"); lumadrin_json(405,array("chyba"=>"Údaje o fotografii se čtou požadavkem GET.")); }
{{request values}}
{{store functions}}
$uk=$_GET["uk"];
if (empty($uk)) $uk=0;
$cislo=strlen((string)$uk)<16?intval($uk):(string)$uk;
{{discussion file}}
if ($cesta=="") lumadrin_json(404,array("uk"=>$cislo,"chyba"=>"Taková fotografie v galerii není."));
$pocitat=$_SERVER["REQUEST_METHOD"]=="GET" && $_GET["zpet"]=="";
{{view counter}}
$obsah="";
if ($f=@fopen($cesta,"r")) {
flock($f,LOCK_SH);
$obsah=lumadrin_obsah((string)stream_get_contents($f));
flock($f,LOCK_UN);
fclose($f);
}
if (!$pocitat || !$zapsano) $pocet=intval($obsah);
$hodnoceni=array();
foreach (explode("\n",$obsah) as $i=>$radek) {
if ($i==0 || trim($radek)=="") continue;
$r=explode("~",lumadrin_text(rtrim($radek,"\r")));
$hodnoceni[]=array("datum"=>isset($r[1])?$r[1]:"","text"=>htmlspecialchars_decode(str_replace(array("&#10;","&#126;"),array("\n","~"),$r[0]),ENT_QUOTES));
}
$cas=time();
lumadrin_json(200,array("uk"=>$cislo,"zapsano"=>$zapsano,"zobrazeno"=>$pocet,"hodnoceni"=>$hodnoceni,"cas"=>$cas,"podpis"=>lumadrin_podpis(lumadrin_fotka($popisky,$uk),$cas),"pole"=>array("fotka"=>lumadrin_fotka($popisky,$uk))));
