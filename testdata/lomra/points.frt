@t:FRT
@i:OstraE
@v:1.00
@a:Dralo
@c:Terrak
@d:14.12.2026
@o:points only
@l:points only
%NPoints
#WR
#LM
#TC
#PT
&W1.000000000000
&L1.000000000000
&T1.000000000000
&P1.000000000000
@Dd-------
@Df?.???
@Ds--
$1112000"%s,%.3f,%.3f"011000002209000012209000013
