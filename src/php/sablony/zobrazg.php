<?php header("Content-Type: text/html; charset={{charset}}"); ?>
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

