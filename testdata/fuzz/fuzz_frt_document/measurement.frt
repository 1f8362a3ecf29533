@t:FRT
@i:OstraD
@v:1.00
@a:Dralo
@c:Solvar
@d:Sunday, December 13, 2026
@o:test
@l:OstraD_Basic
%NJOB
#WG
#LM
#TC
#PB
&W1.000000000000
&L1.000000000000
&T1.000000000000
&P1.000000000000
@Dd0
@Df0.000
@Ds----
$1110000"%12.3lf %-8.5s"209201031011000002;101
$1400000"Begin"
$1300000"Survey";101
