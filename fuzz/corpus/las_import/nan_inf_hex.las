~V
VERS. 2.0 :
WRAP. NO :
~C
DEPT.M :
GR.API :
RT.OHMM :
~A
1000.0 nan inf
1001.0 -inf 2e3
