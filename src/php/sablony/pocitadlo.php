$pocet=$pocitat?1:0;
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
}
