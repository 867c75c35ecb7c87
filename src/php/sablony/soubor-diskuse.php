$popisky=@file("./popisky.txt");
if (!is_array($popisky)) $popisky=array();
$cesta=lumadrin_diskuse($popisky,$uk);
