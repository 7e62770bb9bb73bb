~Version Information
VERS    .      2.0 : CWLS log ASCII Standard - VERSION 2.0
WRAP    .       NO : One line per depth step
~Well Information Block
NULL    .  -999.25 : NULL VALUE
~Curve Information Block
DATE    .SEC       : Unix Timestamp (GMT)
GRCNT   .          :
Temp_C  .          :
GR      .          :
~Ascii
1577923200 55 21.5 -999.25
1577923210 61.25 21.6 -999.25
1577923280 58 -0.5 -999.25
