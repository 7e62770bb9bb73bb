~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~C
DEPT.FT  : Measured depth
QQQ .XYZ : Something new
TIME.S   : TIME
~A
10.0 1.5 1577923200
20.0 2.5 1577923260
