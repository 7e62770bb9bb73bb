~V
WRAP. YES :
~W
NULL. nan :
~C
DEPT.M :
GR.API :
~A
1 nan 2
 1e400