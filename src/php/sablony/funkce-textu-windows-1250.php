function lumadrin_text($t){static $tabulka={{windows-1250 of utf-8}};return preg_match('/[\x80-\xff]/',$t) && preg_match('//u',$t)?preg_replace_callback('/[\xc0-\xff][\x80-\xbf]*/',function($znak) use ($tabulka){return isset($tabulka[$znak[0]])?$tabulka[$znak[0]]:"?";},$t):$t;}
function lumadrin_zkratit($t,$n){return (string)substr($t,0,$n);}
