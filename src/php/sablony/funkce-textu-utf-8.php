function lumadrin_text($t){return preg_match('//u',$t)?$t:strtr($t,{{utf-8 of windows-1250}});}
function lumadrin_zkratit($t,$n){return preg_match('/^.{0,'.intval($n).'}/su',lumadrin_text($t),$z)?$z[0]:"";}
