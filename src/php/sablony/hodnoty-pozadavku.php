$pole=array();
foreach ($_GET as $k=>$v) if (!is_string($v)) unset($_GET[$k]);
if (isset($_GET["uk"]) && !preg_match('/^[0-9]+$/D',$_GET["uk"])) unset($_GET["uk"]);
if (isset($_GET["uk"])) $_GET["uk"]=ltrim($_GET["uk"],"0");
if (isset($_GET["nahled"]) && $_GET["nahled"]!=="./nahled") unset($_GET["nahled"]);
if (isset($_GET["original"]) && $_GET["original"]!=="./original") unset($_GET["original"]);
if (!isset($_GET["navrat"]) || !preg_match('/^(index|strana[0-9]+)\.html$/D',$_GET["navrat"])) $_GET["navrat"]="index.html";
foreach ($_GET as $k=>$v) if ($k!=="uk" && $k!=="nahled" && $k!=="original" && $k!=="navrat") $_GET[$k]=str_replace(array("&","<",">","\"","'"),array("&amp;","&lt;","&gt;","&quot;","&#039;"),$v);
foreach (array("uk","exif","nahled","original","dalsi","navrat","nadpis","popis","diskuse","hodnoceni","popisek","zpet","cas","podpis","web","fotka") as $k) if (!isset($_GET[$k])) $_GET[$k]="";
