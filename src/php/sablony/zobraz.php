<?php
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


