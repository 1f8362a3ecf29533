@frt_orig
%Næ…∏Ò Ω
#LF
#WG
&L0.304800000000
&W1.000000000000
$M"M %8.3f %s"012002
$S"S record"
$O"O %d"101
$C"C record"
$J"J record"
$F""
@_M"M head"
@_S""
@_O"O head"
@_C"C head"
@_J"J head"
@_F"F head"
@AF"app F"
@AS"app S"
@AT""
@AA"app A"
@BA"begin"
@BE"end"
