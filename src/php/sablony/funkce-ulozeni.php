function lumadrin_hlavicka(){return "<?php http_response_code(404); exit; ?>\n";}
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
function lumadrin_pocet($stav,$druh,$adresa,$za){$n=0;$cas=time();foreach ($stav as $p) if ($p[0]===$druh && $cas-intval($p[1])<$za && ($adresa===null || (isset($p[2]) && $p[2]===$adresa))) $n++;return $n;}
