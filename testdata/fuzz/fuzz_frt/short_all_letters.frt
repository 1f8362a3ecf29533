@frt_orig
%N  all letters
#L X
#W	S
&L 2.5
&W0.5
&C anything
&P
$ M "M"001
$S"S"
$C"C"
$J"J"
$F"F"
$O"O"
@_M"hM"
@_S"hS"
@_C"hC"
@_J"hJ"
@_F"hF"
@_O"hO"
@AS"aS"
@AF"aF"
@AA"aA"
@AT"aT"
@AR"aR"
@BA"ba"
@BE"be"

   
